// The baselines: memcpy of the output size (the bound for any repacking),
// libyuv, and swscale with point sampling on one thread; for the standard
// colour models libyuv's matching converters, swscale with the model's
// colourspace details (default and accurate rounding) and zimg.
#include <string.h>

#include "bench_case.h"
#include "conversions.h"
#include "standard_models.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}
#include <libyuv.h>

#include <utility>

namespace idsp_bench {
namespace {

class CopyJob : public Job {
 public:
  CopyJob(const Frames& frames, size_t bytes)
      : frames_(frames), bytes_(bytes), sources_(AcquireCopySources(bytes, frames.length)) {}
  void Run(size_t index) override {
    memcpy(frames_.Destination(index), sources_.at(index), bytes_);
  }

 private:
  Frames frames_;
  size_t bytes_;
  const Rotation& sources_;
};

// A conversion of the shared set-ups, on the frames of a rotation.
class ConversionJob : public Job {
 public:
  ConversionJob(const Frames& frames, std::unique_ptr<FrameConversion> conversion)
      : frames_(frames), conversion_(std::move(conversion)) {}
  void Run(size_t index) override {
    conversion_->Run(frames_.Source(index), frames_.Destination(index));
  }

 private:
  Frames frames_;
  std::unique_ptr<FrameConversion> conversion_;
};

class LibyuvCopyJob : public Job {
 public:
  explicit LibyuvCopyJob(const Frames& frames) : frames_(frames) {}
  void Run(size_t index) override {
    const SourceFrame source = frames_.Source(index);
    const int width = frames_.size.width, height = frames_.size.height;
    uint8_t* luma = frames_.Destination(index);
    uint8_t* firstChroma = luma + static_cast<size_t>(width) * height;
    uint8_t* secondChroma = firstChroma + static_cast<size_t>(width / 2) * (height / 2);
    libyuv::I420Copy(source.y, source.stride, source.u, source.stride / 2, source.v,
                     source.stride / 2, luma, width, firstChroma, width / 2, secondChroma,
                     width / 2, width, height);
  }

 private:
  Frames frames_;
};

BenchCase Baseline(const idsp::FormatDescriptor& output, std::string implementation,
                   std::function<std::unique_ptr<Job>(const Frames&)> makeJob) {
  return BenchCase{&output, std::move(implementation), "baseline", std::move(makeJob), "", ""};
}

BenchCase Copy(const idsp::FormatDescriptor& output) {
  return Baseline(output, "memcpy", [&output](const Frames& frames) -> std::unique_ptr<Job> {
    return std::make_unique<CopyJob>(frames, OutputBytes(output, frames.size));
  });
}

// memcpy of an RGB output: the line to beat in the chart, left out of the
// table's choice of the best baseline, where conversions to RGB are compared
// with libyuv and swscale.
BenchCase CopyBound(const idsp::FormatDescriptor& output) {
  BenchCase copy = Copy(output);
  copy.label = "bound";
  return copy;
}

BenchCase Libyuv(const idsp::FormatDescriptor& output, const std::string& name,
                 LibyuvPacked convert) {
  const int bytesPerPixel = idsp::PackedBytesPerPixel(output);
  return Baseline(output, "libyuv." + name,
                  [convert, bytesPerPixel](const Frames& frames) -> std::unique_ptr<Job> {
                    return std::make_unique<ConversionJob>(
                        frames, LibyuvConversion(frames.size, convert, bytesPerPixel));
                  });
}

BenchCase Swscale(const idsp::FormatDescriptor& output, const std::string& name,
                  AVPixelFormat format, const StandardModel* model = nullptr,
                  bool accurate = false) {
  const int bytesPerPixel = idsp::PackedBytesPerPixel(output);
  BenchCase swscale = Baseline(
      output, "swscale." + name + (accurate ? ".accurate" : ""),
      [format, bytesPerPixel, model, accurate](const Frames& frames) -> std::unique_ptr<Job> {
        return std::make_unique<ConversionJob>(
            frames, SwscaleConversion(frames.size, format, bytesPerPixel, model, accurate));
      });
  if (model != nullptr) swscale.model = model->name;
  return swscale;
}

BenchCase ForModel(BenchCase benchCase, const StandardModel& model) {
  benchCase.model = model.name;
  return benchCase;
}

}  // namespace

std::vector<BenchCase> BaselineCases() {
  av_log_set_level(AV_LOG_ERROR);  // yuvj420p is reported as deprecated on every use
  // The planar baselines write planes Y, U, V.
  return {
      Copy(idsp::kIyuvOutput),
      Baseline(idsp::kIyuvOutput, "libyuv.I420Copy",
               [](const Frames& frames) -> std::unique_ptr<Job> {
                 return std::make_unique<LibyuvCopyJob>(frames);
               }),
      Copy(idsp::kYuy2Output),
      Libyuv(idsp::kYuy2Output, "I420ToYUY2", &libyuv::I420ToYUY2),
      Swscale(idsp::kYuy2Output, "yuyv422", AV_PIX_FMT_YUYV422),
      CopyBound(idsp::kRgb32Output),
      Libyuv(idsp::kRgb32Output, "J420ToARGB", &libyuv::J420ToARGB),
      Swscale(idsp::kRgb32Output, "bgra", AV_PIX_FMT_BGRA),
      CopyBound(idsp::kRgb24Output),
      Libyuv(idsp::kRgb24Output, "J420ToRGB24", &libyuv::J420ToRGB24),
      Swscale(idsp::kRgb24Output, "bgr24", AV_PIX_FMT_BGR24),
      CopyBound(idsp::kRgb565Output),
      Libyuv(idsp::kRgb565Output, "J420ToRGB565", &libyuv::J420ToRGB565),
      Swscale(idsp::kRgb565Output, "rgb565le", AV_PIX_FMT_RGB565LE),
      CopyBound(idsp::kRgb555Output),
      Libyuv(idsp::kRgb555Output, "I420ToARGB1555", &libyuv::I420ToARGB1555),
      Swscale(idsp::kRgb555Output, "rgb555le", AV_PIX_FMT_RGB555LE),
  };
}

std::vector<BenchCase> ModelBaselineCases() {
  std::vector<BenchCase> cases;
  for (const StandardModel& model : kStandardModels) {
    for (const ModelOutput& entry : kModelOutputs) {
      const LibyuvConverter& libyuv = model.*entry.converter;
      cases.push_back(ForModel(Libyuv(*entry.output, libyuv.name, libyuv.convert), model));
    }
    cases.push_back(Swscale(idsp::kRgb32Output, "bgra", AV_PIX_FMT_BGRA, &model));
    cases.push_back(Swscale(idsp::kRgb32Output, "bgra", AV_PIX_FMT_BGRA, &model, true));
    if (!HaveZimg()) continue;
    // Planar RGB has the bytes of RGB24 but is another output: zimg writes no packed RGB.
    BenchCase zimg = Baseline(idsp::kRgb24Output, "zimg.gbrp",
                              [&model](const Frames& frames) -> std::unique_ptr<Job> {
                                return std::make_unique<ConversionJob>(
                                    frames, ZimgConversion(frames.size, model));
                              });
    zimg.outputName = "gbrp";
    cases.push_back(ForModel(std::move(zimg), model));
  }
  return cases;
}

}  // namespace idsp_bench
