// The source cases: every source of the library's list, through the image
// API, into RGB32, RGB24 and RGB565 in BT.601 and BT.709 limited range and
// into I420, each next to libyuv's converter of the same source, output and
// model. The I420 source is among them as the reference: a source case over
// the I420 case of its output is what loading that source costs.
#include <libyuv.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "bench_case.h"
#include "core/formats.h"
#include "core/sources.h"
#include "idsp/idsp_c.h"
#include "standard_models.h"

namespace idsp_bench {
namespace {

// A conversion of one frame from the planes of a source's layout into the
// planes of an output (OutputImage).
using SourceConvert = int (*)(const idsp_const_image& source, const idsp_image& output,
                              int width, int height);

// The plane arguments libyuv takes for the first planes of an image: each
// plane's data and pitch, in order.
template <class Image, size_t... kPlanes>
auto PlaneArguments(const Image& image, std::index_sequence<kPlanes...>) {
  return std::tuple_cat(
      std::make_tuple(image.data[kPlanes], static_cast<int>(image.pitch[kPlanes]))...);
}

// The plane arguments of a conversion from the first kSourcePlanes planes of
// source into the first kOutputPlanes of output.
template <size_t kSourcePlanes, size_t kOutputPlanes>
auto ConversionPlanes(const idsp_const_image& source, const idsp_image& output) {
  return std::tuple_cat(PlaneArguments(source, std::make_index_sequence<kSourcePlanes>()),
                        PlaneArguments(output, std::make_index_sequence<kOutputPlanes>()));
}

// libyuv's kConvert from kSourcePlanes planes into kOutputPlanes.
template <auto kConvert, size_t kSourcePlanes, size_t kOutputPlanes>
int Libyuv(const idsp_const_image& source, const idsp_image& output, int width, int height) {
  return std::apply(kConvert,
                    std::tuple_cat(ConversionPlanes<kSourcePlanes, kOutputPlanes>(source, output),
                                   std::make_tuple(width, height)));
}

// libyuv's kConvert from kSourcePlanes planes into packed RGB, given the
// constants of a model.
template <auto kConvert, size_t kSourcePlanes, const libyuv::YuvConstants* kModel>
int LibyuvInModel(const idsp_const_image& source, const idsp_image& output, int width,
                  int height) {
  return std::apply(kConvert, std::tuple_cat(ConversionPlanes<kSourcePlanes, 1>(source, output),
                                             std::make_tuple(kModel, width, height)));
}

// The standard models the source cases convert RGB in (names of
// kStandardModels); LIBYUV_IN_SOURCE_MODELS gives libyuv's constants for each.
constexpr const char* kSourceModels[] = {"bt601-limited", "bt709-limited"};

struct LibyuvSourceConverter {
  const idsp::SourceDescriptor* source;
  const idsp::FormatDescriptor* output;
  const char* model;  // null for YUV output
  const char* name;
  SourceConvert convert;
};

#define LIBYUV_IN_SOURCE_MODELS(source, output, function, sourcePlanes)                    \
  {&idsp::source, &idsp::output, "bt601-limited", #function,                               \
   &LibyuvInModel<&libyuv::function, sourcePlanes, &libyuv::kYuvI601Constants>},           \
  {&idsp::source, &idsp::output, "bt709-limited", #function,                               \
   &LibyuvInModel<&libyuv::function, sourcePlanes, &libyuv::kYuvH709Constants>}

#define LIBYUV_TO_I420(source, function, sourcePlanes)                                     \
  {&idsp::source, &idsp::kIyuvOutput, nullptr, #function,                                  \
   &Libyuv<&libyuv::function, sourcePlanes, 3>}

// Every converter libyuv has from a source into a target of the source
// cases. Its YUY2 and UYVY converters into RGB know BT.601 limited range only.
const LibyuvSourceConverter kLibyuvSourceConverters[] = {
    LIBYUV_IN_SOURCE_MODELS(kI420Source, kRgb32Output, I420ToARGBMatrix, 3),
    LIBYUV_IN_SOURCE_MODELS(kI420Source, kRgb24Output, I420ToRGB24Matrix, 3),
    LIBYUV_IN_SOURCE_MODELS(kI420Source, kRgb565Output, I420ToRGB565Matrix, 3),
    LIBYUV_TO_I420(kI420Source, I420Copy, 3),
    LIBYUV_IN_SOURCE_MODELS(kNv12Source, kRgb32Output, NV12ToARGBMatrix, 2),
    LIBYUV_IN_SOURCE_MODELS(kNv12Source, kRgb24Output, NV12ToRGB24Matrix, 2),
    LIBYUV_IN_SOURCE_MODELS(kNv12Source, kRgb565Output, NV12ToRGB565Matrix, 2),
    LIBYUV_TO_I420(kNv12Source, NV12ToI420, 2),
    LIBYUV_IN_SOURCE_MODELS(kNv21Source, kRgb32Output, NV21ToARGBMatrix, 2),
    LIBYUV_IN_SOURCE_MODELS(kNv21Source, kRgb24Output, NV21ToRGB24Matrix, 2),
    LIBYUV_TO_I420(kNv21Source, NV21ToI420, 2),
    LIBYUV_IN_SOURCE_MODELS(kI422Source, kRgb32Output, I422ToARGBMatrix, 3),
    LIBYUV_IN_SOURCE_MODELS(kI422Source, kRgb24Output, I422ToRGB24Matrix, 3),
    LIBYUV_IN_SOURCE_MODELS(kI422Source, kRgb565Output, I422ToRGB565Matrix, 3),
    LIBYUV_TO_I420(kI422Source, I422ToI420, 3),
    LIBYUV_IN_SOURCE_MODELS(kI444Source, kRgb32Output, I444ToARGBMatrix, 3),
    LIBYUV_IN_SOURCE_MODELS(kI444Source, kRgb24Output, I444ToRGB24Matrix, 3),
    LIBYUV_TO_I420(kI444Source, I444ToI420, 3),
    {&idsp::kYuy2Source, &idsp::kRgb32Output, "bt601-limited", "YUY2ToARGB",
     &Libyuv<&libyuv::YUY2ToARGB, 1, 1>},
    LIBYUV_TO_I420(kYuy2Source, YUY2ToI420, 1),
    {&idsp::kUyvySource, &idsp::kRgb32Output, "bt601-limited", "UYVYToARGB",
     &Libyuv<&libyuv::UYVYToARGB, 1, 1>},
    LIBYUV_TO_I420(kUyvySource, UYVYToI420, 1),
};

#undef LIBYUV_IN_SOURCE_MODELS
#undef LIBYUV_TO_I420

// What the source cases convert into: an output and, for RGB, a model.
struct SourceTarget {
  const idsp::FormatDescriptor* output;
  const StandardModel* model;  // null for YUV output
};

std::vector<SourceTarget> SourceTargets() {
  std::vector<SourceTarget> targets;
  for (const ModelOutput& modelOutput : kModelOutputs) {
    for (const char* model : kSourceModels) {
      targets.push_back({modelOutput.output, FindStandardModel(model)});
    }
  }
  targets.push_back({&idsp::kIyuvOutput, nullptr});
  return targets;
}

std::string ModelName(const SourceTarget& target) {
  return target.model != nullptr ? target.model->name : "";
}

// The output part of a source case's name, as CaseOutputName makes it.
std::string TargetName(const idsp::SourceDescriptor& source, const SourceTarget& target) {
  BenchCase named{target.output, "", "", nullptr, ModelName(target), ""};
  named.source = &source;
  return CaseOutputName(named);
}

using SharedConverter = std::shared_ptr<idsp_converter>;

// The source cases convert without brightness, as the baselines do.
constexpr idsp_params kSourceParams = {/*luma_offset=*/0, /*interlaced=*/0};

class ImageJob : public Job {
 public:
  ImageJob(const Frames& frames, SharedConverter converter, const idsp::FormatDescriptor& output)
      : frames_(frames), converter_(std::move(converter)), output_(output) {
    // Timings of calls that convert nothing would look fast: a refused frame stops the run.
    if (Convert(0) != IDSP_S_OK) throw std::runtime_error("idsp_process_image refused a frame");
  }
  void Run(size_t index) override { Convert(index); }

 private:
  int32_t Convert(size_t index) {
    const idsp_const_image source = frames_.SourceImage(index);
    const idsp_image destination = OutputImage(output_, frames_.size, frames_.Destination(index));
    return idsp_process_image(converter_.get(), &destination, &source, frames_.size.width,
                              frames_.size.height, &kSourceParams);
  }

  Frames frames_;
  SharedConverter converter_;
  const idsp::FormatDescriptor& output_;
};

class LibyuvSourceJob : public Job {
 public:
  LibyuvSourceJob(const Frames& frames, SourceConvert convert, const idsp::FormatDescriptor& output)
      : frames_(frames), convert_(convert), output_(output) {}
  void Run(size_t index) override {
    const idsp_image destination = OutputImage(output_, frames_.size, frames_.Destination(index));
    convert_(frames_.SourceImage(index), destination, frames_.size.width, frames_.size.height);
  }

 private:
  Frames frames_;
  SourceConvert convert_;
  const idsp::FormatDescriptor& output_;
};

// The converter of source into target under isaCeiling; null when the
// library refuses the combination (IDSP_E_INVALIDARG).
SharedConverter MakeConverter(const idsp::SourceDescriptor& source, const SourceTarget& target,
                              int32_t isaCeiling) {
  idsp_options options{};
  options.size = sizeof options;
  options.isa_ceiling = isaCeiling;
  options.colour = target.model != nullptr ? static_cast<int32_t>(target.model->model)
                                           : IDSP_COLOUR_DEFAULT;
  options.source = source.code;
  idsp_converter* made = nullptr;
  const int32_t status = idsp_create_with_options(target.output->code, &options, &made);
  if (status == IDSP_E_INVALIDARG) return nullptr;
  if (status != IDSP_S_OK) {
    throw std::runtime_error("idsp_create_with_options failed for " + TargetName(source, target));
  }
  return SharedConverter(made, &idsp_destroy);
}

BenchCase ConverterCase(const idsp::SourceDescriptor& source, const SourceTarget& target,
                        SharedConverter converter, const std::string& i420Implementation) {
  const idsp::FormatDescriptor& output = *target.output;
  std::string label = std::string("format=") + output.name + " mode=plain source=" + source.name;
  if (target.model != nullptr) label += std::string(" model=") + target.model->name;
  if (&source != &idsp::kI420Source) label += " i420=" + i420Implementation;
  const std::string implementation = idsp_class_name(converter.get());
  BenchCase benchCase{&output, implementation, label,
                      [converter, &output](const Frames& frames) -> std::unique_ptr<Job> {
                        return std::make_unique<ImageJob>(frames, converter, output);
                      },
                      ModelName(target), ""};
  benchCase.source = &source;
  return benchCase;
}

BenchCase LibyuvCase(const LibyuvSourceConverter& libyuv) {
  const idsp::FormatDescriptor& output = *libyuv.output;
  const SourceConvert convert = libyuv.convert;
  BenchCase benchCase{&output, std::string("libyuv.") + libyuv.name, "baseline",
                      [convert, &output](const Frames& frames) -> std::unique_ptr<Job> {
                        return std::make_unique<LibyuvSourceJob>(frames, convert, output);
                      },
                      libyuv.model != nullptr ? libyuv.model : "", ""};
  benchCase.source = libyuv.source;
  return benchCase;
}

bool Converts(const LibyuvSourceConverter& libyuv, const idsp::SourceDescriptor& source,
              const SourceTarget& target) {
  return libyuv.source == &source && libyuv.output == target.output &&
         ModelName(target) == (libyuv.model != nullptr ? libyuv.model : "");
}

}  // namespace

SourceCaseList SourceCases(int32_t isaCeiling) {
  static_assert(idsp::kSources[0] == &idsp::kI420Source,
                "the I420 cases, the other sources' reference, are made first");
  SourceCaseList list;
  const std::vector<SourceTarget> targets = SourceTargets();
  // The class that converts I420 into each target, the reference of the
  // other sources' cases.
  std::vector<std::string> i420Implementations(targets.size());
  for (const idsp::SourceDescriptor* source : idsp::kSources) {
    for (size_t at = 0; at < targets.size(); ++at) {
      const SourceTarget& target = targets[at];
      SharedConverter converter = MakeConverter(*source, target, isaCeiling);
      if (converter == nullptr) {
        list.refused.push_back(TargetName(*source, target));
        continue;
      }
      if (source == &idsp::kI420Source) i420Implementations[at] = idsp_class_name(converter.get());
      list.cases.push_back(ConverterCase(*source, target, converter, i420Implementations[at]));
      for (const LibyuvSourceConverter& libyuv : kLibyuvSourceConverters) {
        if (Converts(libyuv, *source, target)) list.cases.push_back(LibyuvCase(libyuv));
      }
    }
  }
  return list;
}

}  // namespace idsp_bench
