// The converter cases, read from the factory's table: every class of every
// row's plain and deinterlacing choice that this processor can execute.
#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>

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

using Construction = CIdspConverter* (*)(void*);

// Every instruction set up to the highest one of isa: what a processor that
// offers that set also offers (an SSE class runs where MMX does too).
uint32_t IsaLevel(uint32_t isa) {
  uint32_t level = 0;
  for (uint32_t bit = 1; bit != 0 && bit <= isa; bit <<= 1) level |= bit;
  return level;
}

// The plain case a field-separating or deinterlacing class is compared with:
// the class the factory picks for the plain format on a processor offering
// every instruction set up to the class's level (the table lists the plain
// formats first).
std::string PlainCounterpart(uint32_t plainFormat, uint32_t isa,
                             const std::map<Construction, std::string>& caseNames) {
  const idsp::ConverterClass* plain =
      idsp::ChooseConverterClass(plainFormat, 0, IsaLevel(isa));
  if (plain == nullptr) return "";
  const auto named = caseNames.find(plain->construct);
  return " plain=" + (named != caseNames.end() ? named->second : std::string(plain->name));
}

std::string IsaName(uint32_t isa) {
  if (isa == idsp::kIsaNone) return "scalar";
  const std::pair<uint32_t, const char*> names[] = {{idsp::kIsaMmx, "mmx"},
                                                    {idsp::kIsaSse, "sse"},
                                                    {idsp::kIsaSse2, "sse2"},
                                                    {idsp::kIsaAvx2, "avx2"}};
  std::string name;
  for (const auto& entry : names) {
    if (isa & entry.first) name += (name.empty() ? "" : "+") + std::string(entry.second);
  }
  return name.empty() ? "isa" + std::to_string(isa) : name;
}

// Collects one case per construction: a class may serve several rows ("I420"
// and "IYUV"), and one class name may be constructed for several outputs (the
// 24- and 32-bit forms).
class CaseList {
 public:
  void Add(const idsp::FormatRow& row, const FormatInfo& info, bool deinterlacing,
           const idsp::Candidate& candidate) {
    const idsp::ConverterClass& converter = candidate.converter;
    if (caseNames_.count(converter.construct)) return;
    const char* mode = deinterlacing ? "deint" : info.plainFormat ? "fields" : "plain";
    const std::string isa = IsaName(candidate.requiredIsa);
    std::string label = std::string("format=") + info.name + " mode=" + mode + " isa=" + isa;
    if (deinterlacing || info.plainFormat) {
      const uint32_t plainFormat = info.plainFormat ? info.plainFormat : row.format;
      label += PlainCounterpart(plainFormat, candidate.requiredIsa, caseNames_);
    }
    // Classes that share a name within one output are told apart by their
    // instruction sets.
    std::string name = converter.name;
    if (!names_.insert(OutputName(info.output) + ("/" + name)).second) name += "." + isa;
    caseNames_[converter.construct] = name;
    cases_.push_back(BenchCase{info.output, name, label,
                               [converter](const Frames& frames) -> std::unique_ptr<Job> {
                                 return std::make_unique<ConverterJob>(frames, converter);
                               }});
  }
  std::vector<BenchCase> Take() { return std::move(cases_); }

 private:
  std::map<Construction, std::string> caseNames_;
  std::set<std::string> names_;
  std::vector<BenchCase> cases_;
};

}  // namespace

std::vector<BenchCase> ConverterCases() {
  idsp::CpuInfo cpu{};
  idsp::DetectCpu(&cpu);
  const uint32_t usable = idsp::UsableIsa(cpu);

  CaseList cases;
  const idsp::FormatTable table = idsp::FormatRows();
  for (size_t r = 0; r < table.count; ++r) {
    const idsp::FormatRow& row = table.rows[r];
    const FormatInfo* info = FindFormat(row.format);
    if (info == nullptr) continue;
    const idsp::Choice* choices[2] = {&row.plain, &row.deinterlacing};
    for (int deinterlacing = 0; deinterlacing < 2; ++deinterlacing) {
      for (const idsp::Candidate& candidate : choices[deinterlacing]->candidates) {
        if (candidate.converter.construct == nullptr) break;
        if ((candidate.requiredIsa & ~usable) != 0) continue;
        cases.Add(row, *info, deinterlacing != 0, candidate);
      }
    }
  }
  return cases.Take();
}

}  // namespace idsp_bench
