// The converter cases, read from the factory's rows: for every accepted format
// code, the rows that serve its plain and its deinterlacing request and that
// this processor can execute, widest first.
#include <algorithm>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "adaptive/adaptive_converter.h"
#include "bench_case.h"
#include "core/converter.h"
#include "core/factory.h"
#include "core/factory_table.h"
#include "core/formats.h"
#include "core/instruction_sets.h"
#include "cpu/cpu_info.h"
#include "standard_models.h"

namespace idsp_bench {
namespace {

// Every class is timed with a brightness offset; the plain and field
// separating planar classes also without one, the pure copy that libyuv's
// I420Copy and memcpy do (field separation moves the same bytes).
constexpr ProcParams kParams = {/*lumaOffset=*/16, /*interlaced=*/0};
constexpr ProcParams kCopyParams = {/*lumaOffset=*/0, /*interlaced=*/0};
// A standard colour model is timed as the baselines convert: no brightness.
constexpr ProcParams kModelParams = {/*lumaOffset=*/0, /*interlaced=*/0};

class ConverterJob : public Job {
 public:
  // Planar pitches count bytes and packed ones pixels: both are the width.
  ConverterJob(const Frames& frames, const idsp::ConverterClass& converterClass,
               const ProcParams& params)
      : ConverterJob(frames, converterClass.construct(::operator new(converterClass.size)),
                     params) {}
  ConverterJob(const Frames& frames, CIdsp* converter, const ProcParams& params)
      : frames_(frames), converter_(converter), dstStride_(frames.size.width), params_(params) {}
  void Run(size_t index) override {
    const SourceFrame source = frames_.Source(index);
    converter_->Process(frames_.Destination(index), dstStride_, source.y, source.u, source.v,
                        source.stride, frames_.size.width, frames_.size.height, &params_);
  }

 private:
  Frames frames_;
  std::unique_ptr<CIdsp> converter_;
  int32_t dstStride_;
  ProcParams params_;
};

// An adaptive converter as the factory makes it under a ceiling, deinterlacing
// each frame of the run with the frames before and after it in time as its
// neighbours (Frames::Previous and Next: the frame itself when warm), top
// field first, at its first field's time, through the image API's
// whole-frame call.
class AdaptiveJob : public Job {
 public:
  AdaptiveJob(const Frames& frames, uint32_t format, idsp::IsaCeiling ceiling,
              const ProcParams& params)
      : frames_(frames), params_(params) {
    idsp::CpuInfo cpu{};
    idsp::DetectCpu(&cpu);
    CIdsp* made = nullptr;
    if (idsp::CreateConverterOfKind(format, idsp::ConverterKind::kAdaptive, cpu, ceiling,
                                    idsp::ColourModel::kDefault, &made) != 0) {
      throw std::runtime_error("the factory made no adaptive converter");
    }
    converter_.reset(static_cast<idsp::AdaptiveConverter*>(made));
  }
  void Run(size_t index) override {
    const idsp::FieldPlanes previous = PlanesOf(frames_.Previous(index));
    const idsp::FieldPlanes next = PlanesOf(frames_.Next(index));
    const SourceFrame source = frames_.Source(index);
    const idsp::Frame frame = idsp::DescribeFrame(
        idsp::ProcessLayoutOf(*converter_->Plain().output), frames_.Destination(index),
        frames_.size.width, source.y, source.u, source.v, source.stride, frames_.size.width,
        frames_.size.height, &params_);
    converter_->ConvertFields(frame, {&previous, &next, true, 0});
  }

 private:
  static idsp::FieldPlanes PlanesOf(const SourceFrame& source) {
    const ptrdiff_t chromaPitch = source.stride >> 1;
    return {{source.y, source.stride}, {source.u, chromaPitch}, {source.v, chromaPitch}};
  }

  Frames frames_;
  std::unique_ptr<idsp::AdaptiveConverter> converter_;
  ProcParams params_;
};

// Every instruction set up to the highest one of isa: what a processor that
// offers that set also offers (an SSE class runs where MMX does too).
// The list's order decides, not the bits: a set added later may sit between
// two older ones (SSSE3 between SSE2 and AVX2) with a higher bit than both.
uint32_t IsaLevel(uint32_t isa) {
  const int32_t rank = idsp::IsaRank(isa);
  uint32_t level = 0;
  for (int32_t i = 0; i < rank; ++i) level |= idsp::kInstructionSets[i].bit;
  return level;
}

// The plain case a field-separating or deinterlacing class is compared with:
// the class the factory picks for the plain format on a processor offering
// every instruction set up to the class's level (the codes list the plain
// formats first).
std::string PlainCounterpart(uint32_t plainFormat, uint32_t isa,
                             const std::map<idsp::Construction, std::string>& caseNames) {
  const idsp::ConverterClass* plain =
      idsp::ChooseConverterClass(plainFormat, 0, IsaLevel(isa));
  if (plain == nullptr) return "";
  const auto named = caseNames.find(plain->construct);
  return " plain=" + (named != caseNames.end() ? named->second : std::string(plain->name));
}

std::string IsaName(uint32_t isa) {
  if (isa == idsp::kIsaNone) return "scalar";
  std::string name;
  for (const idsp::InstructionSet& set : idsp::kInstructionSets) {
    if (isa & set.bit) name += (name.empty() ? "" : "+") + std::string(set.name);
  }
  return name.empty() ? "isa" + std::to_string(isa) : name;
}

const char* KindName(idsp::ConverterKind kind) {
  switch (kind) {
    case idsp::ConverterKind::kPlain: return "plain";
    case idsp::ConverterKind::kFields: return "fields";
    case idsp::ConverterKind::kDeinterlacing: return "deint";
    case idsp::ConverterKind::kAdaptive: return "adaptive";
  }
  return "?";
}

// The rows of one output and kind, in the order the factory tries them.
std::vector<const idsp::FactoryRow*> RowsWidestFirst(const idsp::FormatDescriptor& output,
                                                     idsp::ConverterKind kind) {
  std::vector<const idsp::FactoryRow*> rows;
  for (const idsp::FactoryRow& row : idsp::FactoryRows()) {
    if (row.output == &output && row.kind == kind) rows.push_back(&row);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) {
    return idsp::IsaRank(a->requiredIsa) > idsp::IsaRank(b->requiredIsa);
  });
  return rows;
}

// Collects one case per construction: a class may serve several codes ("I420"
// and "IYUV"), and one class name may be constructed for several outputs (the
// 24- and 32-bit forms).
class CaseList {
 public:
  void Add(const idsp::FormatCode& code, const idsp::FactoryRow& row) {
    const idsp::ConverterClass& converter = row.converter;
    if (caseNames_.count(converter.construct)) return;
    const std::string isa = IsaName(row.requiredIsa);
    const std::string label = std::string("format=") + code.name + " mode=" + KindName(row.kind) +
                              " isa=" + isa;
    std::string plain;
    if (row.kind != idsp::ConverterKind::kPlain) {
      const uint32_t plainFormat = code.separatesFieldsOf ? code.separatesFieldsOf : code.code;
      plain = PlainCounterpart(plainFormat, row.requiredIsa, caseNames_);
    }
    // Classes that share a name within one output are told apart by their
    // instruction sets.
    std::string name = converter.name;
    if (!names_.insert(OutputName(*row.output) + ("/" + name)).second) name += "." + isa;
    caseNames_[converter.construct] = name;
    Push(row, name, label + plain, kParams);
    // A field separation without brightness is compared with the plain copy without it.
    if (row.kind != idsp::ConverterKind::kDeinterlacing && idsp::IsPlanar(row.output->layout)) {
      Push(row, name + ".offset0", label + (plain.empty() ? "" : plain + ".offset0") + " offset=0",
           kCopyParams);
    }
  }
  // An adaptive class, made under the ceiling of its own instruction sets,
  // next to the plain and the blending deinterlacing class of its output at
  // the same level (added before it).
  void AddAdaptive(const idsp::FormatCode& code, const idsp::FactoryRow& row,
                   idsp::IsaCeiling ceiling) {
    const idsp::ConverterClass& converter = row.converter;
    if (caseNames_.count(converter.construct)) return;
    const std::string name = converter.name;
    caseNames_[converter.construct] = name;
    const idsp::ConverterClass* blend =
        idsp::ChooseConverterClass(code.code, idsp::kModeDeinterlace, IsaLevel(row.requiredIsa));
    const auto blendName = blend != nullptr ? caseNames_.find(blend->construct) : caseNames_.end();
    const std::string label =
        std::string("format=") + code.name + " mode=adaptive isa=" + IsaName(row.requiredIsa) +
        PlainCounterpart(code.code, row.requiredIsa, caseNames_) +
        (blendName != caseNames_.end() ? " blend=" + blendName->second : "");
    PushAdaptive(row, code.code, ceiling, name, label, kParams);
    // Planar output without brightness is the kernel's alone.
    if (idsp::IsPlanar(row.output->layout)) {
      PushAdaptive(row, code.code, ceiling, name + ".offset0", label + " offset=0", kCopyParams);
    }
    if (blendName != caseNames_.end()) TimeOnVideo(*row.output, blendName->second);
  }
  std::vector<BenchCase> Take() { return std::move(cases_); }

 private:
  void Push(const idsp::FactoryRow& row, const std::string& name, const std::string& label,
            const ProcParams& params) {
    const idsp::ConverterClass& converter = row.converter;
    cases_.push_back(BenchCase{row.output, name, label,
                               [converter, params](const Frames& frames) -> std::unique_ptr<Job> {
                                 return std::make_unique<ConverterJob>(frames, converter, params);
                               },
                               "", ""});
  }

  void PushAdaptive(const idsp::FactoryRow& row, uint32_t format, idsp::IsaCeiling ceiling,
                    const std::string& name, const std::string& label, const ProcParams& params) {
    const auto makeJob = [format, ceiling, params](const Frames& frames) -> std::unique_ptr<Job> {
      return std::make_unique<AdaptiveJob>(frames, format, ceiling, params);
    };
    cases_.push_back(BenchCase{row.output, name, label, makeJob, "", ""});
    cases_.back().video = true;
  }

  // The blending class an adaptive class is compared with is timed on the
  // video levels too, on the same frames.
  void TimeOnVideo(const idsp::FormatDescriptor& output, const std::string& implementation) {
    for (BenchCase& benchCase : cases_) {
      if (benchCase.implementation == implementation &&
          OutputName(*benchCase.output) == OutputName(output)) {
        benchCase.video = true;
      }
    }
  }

  std::map<idsp::Construction, std::string> caseNames_;
  std::set<std::string> names_;
  std::vector<BenchCase> cases_;
};

// The ceiling under which the factory picks row: that of its widest set.
idsp::IsaCeiling CeilingOf(const idsp::FactoryRow& row) {
  idsp::IsaCeiling ceiling = idsp::IsaCeiling::kScalar;
  for (const idsp::InstructionSet& set : idsp::kInstructionSets) {
    if (row.requiredIsa & set.bit) ceiling = set.ceiling;
  }
  return ceiling;
}

// Whether the factory picks row's class under the ceiling of row's widest set.
bool PickedUnderItsCeiling(const idsp::FactoryRow& row, const idsp::CpuInfo& cpu) {
  const idsp::ConverterClass* picked =
      idsp::ChooseConverterClass(row.output->code, 0, idsp::UsableIsa(cpu, CeilingOf(row)));
  return picked != nullptr && picked->construct == row.converter.construct;
}

}  // namespace

std::vector<BenchCase> ModelConverterCases(uint32_t admittedIsa) {
  idsp::CpuInfo cpu{};
  idsp::DetectCpu(&cpu);
  const uint32_t usable = idsp::UsableIsa(cpu) & admittedIsa;
  std::vector<BenchCase> cases;
  for (const ModelOutput& modelOutput : kModelOutputs) {
    const idsp::FormatDescriptor* output = modelOutput.output;
    for (const idsp::FactoryRow* row : RowsWidestFirst(*output, idsp::ConverterKind::kPlain)) {
      if ((row->requiredIsa & ~usable) != 0 ||
          idsp::IsaRank(row->requiredIsa) < idsp::IsaRank(idsp::kIsaSse2) ||
          !PickedUnderItsCeiling(*row, cpu)) {
        continue;
      }
      const idsp::IsaCeiling ceiling = CeilingOf(*row);
      for (const StandardModel& model : kStandardModels) {
        const idsp::ColourModel colour = model.model;
        const uint32_t code = output->code;
        cases.push_back(BenchCase{
            output, row->converter.name,
            std::string("format=") + output->name + " mode=plain isa=" + IsaName(row->requiredIsa) +
                " model=" + model.name,
            [code, cpu, ceiling, colour](const Frames& frames) -> std::unique_ptr<Job> {
              CIdsp* converter = nullptr;
              if (idsp::CreateConverter(code, 0, cpu, ceiling, colour, &converter) != 0) {
                throw std::runtime_error("the factory made no converter");
              }
              return std::make_unique<ConverterJob>(frames, converter, kModelParams);
            },
            model.name, ""});
      }
    }
  }
  return cases;
}

std::vector<BenchCase> ConverterCases(uint32_t admittedIsa) {
  idsp::CpuInfo cpu{};
  idsp::DetectCpu(&cpu);
  const uint32_t usable = idsp::UsableIsa(cpu) & admittedIsa;

  CaseList cases;
  for (const idsp::FormatCode& code : idsp::kFormatCodes) {
    for (uint32_t mode : {0u, idsp::kModeDeinterlace}) {
      for (const idsp::FactoryRow* row : RowsWidestFirst(*code.output, idsp::KindOf(code, mode))) {
        if ((row->requiredIsa & ~usable) == 0) cases.Add(code, *row);
      }
    }
  }
  // The adaptive classes last, each beside the blending class it replaces.
  for (const idsp::FormatCode& code : idsp::kFormatCodes) {
    if (!idsp::Serves(code, idsp::ConverterKind::kAdaptive)) continue;
    for (const idsp::FactoryRow* row :
         RowsWidestFirst(*code.output, idsp::ConverterKind::kAdaptive)) {
      if ((row->requiredIsa & ~usable) == 0) cases.AddAdaptive(code, *row, CeilingOf(*row));
    }
  }
  return cases.Take();
}

}  // namespace idsp_bench
