// The baselines: memcpy of the output size (the bound for any repacking),
// libyuv, and swscale with point sampling on one thread.
#include <string.h>

#include "bench_case.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}
#include <libyuv.h>

#include <stdexcept>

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

// A libyuv conversion from I420 planes into one packed or planar output.
using LibyuvPacked = int (*)(const uint8_t*, int, const uint8_t*, int, const uint8_t*, int,
                             uint8_t*, int, int, int);

class LibyuvPackedJob : public Job {
 public:
  LibyuvPackedJob(const Frames& frames, LibyuvPacked convert, int bytesPerPixel)
      : frames_(frames), convert_(convert), bytesPerPixel_(bytesPerPixel) {}
  void Run(size_t index) override {
    const SourceFrame source = frames_.Source(index);
    const int chromaStride = source.stride / 2;
    convert_(source.y, source.stride, source.u, chromaStride, source.v, chromaStride,
             frames_.Destination(index), frames_.size.width * bytesPerPixel_, frames_.size.width,
             frames_.size.height);
  }

 private:
  Frames frames_;
  LibyuvPacked convert_;
  int bytesPerPixel_;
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

class SwscaleJob : public Job {
 public:
  SwscaleJob(const Frames& frames, AVPixelFormat format, int bytesPerPixel)
      : frames_(frames), bytesPerPixel_(bytesPerPixel), context_(sws_alloc_context()) {
    if (context_ == nullptr) throw std::bad_alloc();
    const FrameSize size = frames.size;
    av_opt_set_int(context_, "srcw", size.width, 0);
    av_opt_set_int(context_, "srch", size.height, 0);
    av_opt_set_int(context_, "src_format", AV_PIX_FMT_YUVJ420P, 0);
    av_opt_set_int(context_, "dstw", size.width, 0);
    av_opt_set_int(context_, "dsth", size.height, 0);
    av_opt_set_int(context_, "dst_format", format, 0);
    av_opt_set_int(context_, "sws_flags", SWS_POINT, 0);
    // Older versions have no option and always run on the calling thread.
    av_opt_set_int(context_, "threads", 1, 0);
    if (sws_init_context(context_, nullptr, nullptr) < 0) {
      sws_freeContext(context_);
      throw std::runtime_error("swscale rejected the conversion");
    }
  }
  ~SwscaleJob() override { sws_freeContext(context_); }
  void Run(size_t index) override {
    const SourceFrame source = frames_.Source(index);
    const uint8_t* planes[3] = {source.y, source.u, source.v};
    const int strides[3] = {source.stride, source.stride / 2, source.stride / 2};
    uint8_t* destination[1] = {frames_.Destination(index)};
    const int destinationStrides[1] = {frames_.size.width * bytesPerPixel_};
    sws_scale(context_, planes, strides, 0, frames_.size.height, destination,
              destinationStrides);
  }

 private:
  Frames frames_;
  int bytesPerPixel_;
  SwsContext* context_;
};

BenchCase Baseline(const idsp::FormatDescriptor& output, std::string implementation,
                   std::function<std::unique_ptr<Job>(const Frames&)> makeJob) {
  return BenchCase{&output, std::move(implementation), "baseline", std::move(makeJob)};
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

BenchCase Libyuv(const idsp::FormatDescriptor& output, const char* name, LibyuvPacked convert) {
  const int bytesPerPixel = idsp::PackedBytesPerPixel(output);
  return Baseline(output, std::string("libyuv.") + name,
                  [convert, bytesPerPixel](const Frames& frames) -> std::unique_ptr<Job> {
                    return std::make_unique<LibyuvPackedJob>(frames, convert, bytesPerPixel);
                  });
}

BenchCase Swscale(const idsp::FormatDescriptor& output, const char* name, AVPixelFormat format) {
  const int bytesPerPixel = idsp::PackedBytesPerPixel(output);
  return Baseline(output, std::string("swscale.") + name,
                  [format, bytesPerPixel](const Frames& frames) -> std::unique_ptr<Job> {
                    return std::make_unique<SwscaleJob>(frames, format, bytesPerPixel);
                  });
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

}  // namespace idsp_bench
