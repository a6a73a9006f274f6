// The converter cases, read from the factory's table: every class of every
// row's plain and deinterlacing choice that this processor can execute.
#include <new>
#include <set>

#include "bench_case.h"
#include "core/converter.h"
#include "core/factory.h"
#include "core/factory_table.h"
#include "cpu/cpu_info.h"

namespace idsp_bench {
namespace {

constexpr ProcParams kParams = {/*lumaOffset=*/16, /*interlaced=*/0};

struct FormatInfo {
  uint32_t format;
  const char* name;
  Output output;
  // For the field-separating formats: the planar format they rearrange.
  uint32_t plainFormat;
};

constexpr FormatInfo kFormats[] = {
    {idsp::kFormatI420, "I420", Output::kPlanar, 0},
    {idsp::kFormatIyuv, "IYUV", Output::kPlanar, 0},
    {idsp::kFormatYv12, "YV12", Output::kPlanar, 0},
    {idsp::kFormatL420, "L420", Output::kPlanar, idsp::kFormatI420},
    {idsp::kFormatLyuv, "LYUV", Output::kPlanar, idsp::kFormatIyuv},
    {idsp::kFormatYv12Fields, "\\V12", Output::kPlanar, idsp::kFormatYv12},
    {idsp::kFormatYuy2, "YUY2", Output::kYuy2, 0},
    {idsp::kFormatRgb565, "RGB565", Output::kRgb565, 0},
    {idsp::kFormatRgb555, "RGB555", Output::kRgb555, 0},
    {idsp::kFormatRgb24, "RGB24", Output::kRgb24, 0},
    {idsp::kFormatRgb32, "RGB32", Output::kRgb32, 0},
};

const FormatInfo* FindFormat(uint32_t format) {
  for (const FormatInfo& info : kFormats) {
    if (info.format == format) return &info;
  }
  return nullptr;
}

class ConverterJob : public Job {
 public:
  // Planar pitches count bytes and packed ones pixels: both are the width.
  ConverterJob(const Frames& frames, const idsp::ConverterClass& converterClass)
      : frames_(frames),
        converter_(converterClass.construct(::operator new(converterClass.size))),
        dstStride_(frames.size.width) {}
  void Run(size_t index) override {
    const SourceFrame source = frames_.Source(index);
    converter_->Process(frames_.Destination(index), dstStride_, source.y, source.u, source.v,
                        source.stride, frames_.size.width, frames_.size.height, &kParams);
  }

 private:
  Frames frames_;
  std::unique_ptr<CIdsp> converter_;
  int32_t dstStride_;
};

// The plain class a field-separating or deinterlacing class is compared with:
// the one the factory picks for the plain format with the same instruction sets.
std::string PlainCounterpart(uint32_t plainFormat, uint32_t isa) {
  const idsp::ConverterClass* plain = idsp::ChooseConverterClass(plainFormat, 0, isa);
  if (plain == nullptr) return "";
  return std::string(" plain=") + plain->name;
}

}  // namespace

std::vector<BenchCase> ConverterCases() {
  idsp::CpuInfo cpu{};
  idsp::DetectCpu(&cpu);
  const uint32_t usable = idsp::UsableIsa(cpu);

  std::vector<BenchCase> cases;
  // A class may serve several rows ("I420" and "IYUV"), and one class name may
  // be constructed for several outputs (24- and 32-bit): what identifies a
  // case is its construction.
  std::set<CIdspConverter* (*)(void*)> seen;
  const idsp::FormatTable table = idsp::FormatRows();
  for (size_t r = 0; r < table.count; ++r) {
    const idsp::FormatRow& row = table.rows[r];
    const FormatInfo* info = FindFormat(row.format);
    if (info == nullptr) continue;
    const idsp::Choice* choices[2] = {&row.plain, &row.deinterlacing};
    for (int deinterlacing = 0; deinterlacing < 2; ++deinterlacing) {
      for (const idsp::Candidate& candidate : choices[deinterlacing]->candidates) {
        const idsp::ConverterClass& converter = candidate.converter;
        if (converter.construct == nullptr) break;
        if ((candidate.requiredIsa & ~usable) != 0) continue;
        if (!seen.insert(converter.construct).second) continue;
        const char* mode = deinterlacing ? "deint" : info->plainFormat ? "fields" : "plain";
        const uint32_t plainFormat = info->plainFormat ? info->plainFormat : row.format;
        std::string label = std::string("format=") + info->name + " mode=" + mode;
        if (deinterlacing || info->plainFormat) {
          label += PlainCounterpart(plainFormat, candidate.requiredIsa);
        }
        cases.push_back(BenchCase{info->output, converter.name, label,
                                  [converter](const Frames& frames) -> std::unique_ptr<Job> {
                                    return std::make_unique<ConverterJob>(frames, converter);
                                  }});
      }
    }
  }
  return cases;
}

}  // namespace idsp_bench
