/*
 * Puts libyuv, swscale and zimg behind one Run call per frame. The swscale and zimg classes do
 * their setup in the constructor and throw when the library refuses it, so Run just fills in plane
 * pointers and pitches and makes one library call; libyuv needs no setup beyond a function
 * pointer. Swscale's context and zimg's scratch memory are reused by each Run, so one such object
 * must not run on two threads at once. Callers reach the classes through the factory functions at
 * the end, which hand over ownership.
 */
#include "conversions.h"

#include <stdlib.h>

#include <new>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}
#if IDSP_HAVE_ZIMG
#include <zimg.h>
#endif

namespace idsp_bench {
namespace {

class Libyuv : public FrameConversion {
 public:
  Libyuv(FrameSize size, LibyuvPacked convert, int bytesPerPixel)
      : size_(size), convert_(convert), bytesPerPixel_(bytesPerPixel) {}
  void Run(const SourceFrame& source, uint8_t* destination) override {
    // A 4:2:0 chroma line has half the samples of a luma line, so a luma pitch of 1920 gives 960.
    const int chromaStride = source.stride / 2;
    // The destination pitch is in bytes: 1920 pixels of 4 bytes make 7680.
    convert_(source.y, source.stride, source.u, chromaStride, source.v, chromaStride, destination,
             size_.width * bytesPerPixel_, size_.width, size_.height);
  }

 private:
  FrameSize size_;
  LibyuvPacked convert_;
  int bytesPerPixel_;
};

class Swscale : public FrameConversion {
 public:
  Swscale(FrameSize size, AVPixelFormat format, int bytesPerPixel, const StandardModel* model,
          bool accurate)
      : size_(size), bytesPerPixel_(bytesPerPixel), context_(sws_alloc_context()) {
    if (context_ == nullptr) throw std::bad_alloc();
    // swscale reads these options in sws_init_context, so they have to be set before it. Source
    // and destination sizes are equal: just the format changes.
    av_opt_set_int(context_, "srcw", size.width, 0);
    av_opt_set_int(context_, "srch", size.height, 0);
    // The J format itself says full range. With a model the range comes from UseModel instead, so
    // the neutral format is used.
    av_opt_set_int(context_, "src_format", model ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUVJ420P, 0);
    av_opt_set_int(context_, "dstw", size.width, 0);
    av_opt_set_int(context_, "dsth", size.height, 0);
    av_opt_set_int(context_, "dst_format", format, 0);
    av_opt_set_int(context_, "sws_flags",
                   SWS_POINT | (accurate ? SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT : 0), 0);
    // The accurate path rounds, not dithers: its full-chroma RGB output
    // otherwise diffuses each pixel's error into its neighbours. (Asking the
    // default path for no dither would take it off its SIMD converter; it
    // does not dither 8-bit RGB anyway.)
    if (accurate) av_opt_set(context_, "sws_dither", "none", 0);
    // Older versions have no option and always run on the calling thread.
    av_opt_set_int(context_, "threads", 1, 0);
    if (sws_init_context(context_, nullptr, nullptr) < 0) {
      // No destructor runs for an object whose constructor throws, so the context is freed here.
      sws_freeContext(context_);
      throw std::runtime_error("swscale rejected the conversion");
    }
    // Comes after initialisation, as it replaces the coefficients the context was initialised
    // with.
    if (model != nullptr) UseModel(*model);
  }
  ~Swscale() override { sws_freeContext(context_); }
  void Run(const SourceFrame& source, uint8_t* destination) override {
    const uint8_t* planes[3] = {source.y, source.u, source.v};
    const int strides[3] = {source.stride, source.stride / 2, source.stride / 2};
    uint8_t* destinations[1] = {destination};
    const int destinationStrides[1] = {size_.width * bytesPerPixel_};
    sws_scale(context_, planes, strides, 0, size_.height, destinations, destinationStrides);
  }

 private:
  // The model's matrix and range for the source; the output stays full-range RGB.
  void UseModel(const StandardModel& model) {
    // The current settings are read first so that the output table, output range, brightness,
    // contrast and saturation can be handed back unchanged; the source's table and range alone are
    // replaced.
    int* sourceTable = nullptr;
    int* table = nullptr;
    int sourceRange = 0, range = 0, brightness = 0, contrast = 0, saturation = 0;
    sws_getColorspaceDetails(context_, &sourceTable, &sourceRange, &table, &range, &brightness,
                             &contrast, &saturation);
    // swscale's range flag is 1 for full range and 0 for limited, the opposite sense of
    // model.limited.
    if (sws_setColorspaceDetails(context_, sws_getCoefficients(model.swsColourspace),
                                 model.limited ? 0 : 1, table, range, brightness, contrast,
                                 saturation) < 0) {
      throw std::runtime_error(std::string("swscale rejected the model ") + model.name);
    }
  }

  FrameSize size_;
  int bytesPerPixel_;
  SwsContext* context_;
};

#if IDSP_HAVE_ZIMG
class Zimg : public FrameConversion {
 public:
  Zimg(FrameSize size, const StandardModel& model) : size_(size) {
    zimg_image_format source, output;
    zimg_image_format_default(&source, ZIMG_API_VERSION);
    source.width = static_cast<unsigned>(size.width);
    source.height = static_cast<unsigned>(size.height);
    source.pixel_type = ZIMG_PIXEL_BYTE;
    // zimg gives subsampling as a power of two: 1 halves the chroma, so 1920 x 1080 luma has 960 x
    // 540 chroma, and 0 below means full size.
    source.subsample_w = 1;
    source.subsample_h = 1;
    source.color_family = ZIMG_COLOR_YUV;
    source.matrix_coefficients = static_cast<zimg_matrix_coefficients_e>(model.zimgMatrix);
    source.pixel_range = model.limited ? ZIMG_RANGE_LIMITED : ZIMG_RANGE_FULL;
    // Centred siting with the point filter takes chroma sample k for pixels
    // 2k and 2k + 1, as the other converters do.
    source.chroma_location = ZIMG_CHROMA_CENTER;
    // The copy keeps size and sample type equal on both sides, so the graph converts colour and
    // upsamples chroma but does not resize the picture.
    output = source;
    output.subsample_w = 0;
    output.subsample_h = 0;
    output.color_family = ZIMG_COLOR_RGB;
    output.matrix_coefficients = ZIMG_MATRIX_RGB;
    output.pixel_range = ZIMG_RANGE_FULL;
    zimg_graph_builder_params params;
    zimg_graph_builder_params_default(&params, ZIMG_API_VERSION);
    params.resample_filter_uv = ZIMG_RESIZE_POINT;
    params.dither_type = ZIMG_DITHER_NONE;
    graph_ = zimg_filter_graph_build(&source, &output, &params);
    size_t tmpBytes = 0;
    // Both failures share this cleanup: graph_ may be null here, which zimg_filter_graph_free
    // accepts.
    if (graph_ == nullptr || zimg_filter_graph_get_tmp_size(graph_, &tmpBytes) != 0) {
      char message[256] = "";
      zimg_get_last_error(message, sizeof message);
      zimg_filter_graph_free(graph_);
      throw std::runtime_error(std::string("zimg: ") + message);
    }
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes become 128, and 128 stay 128.
    tmp_ = aligned_alloc(64, (tmpBytes + 63) / 64 * 64);
    if (tmp_ == nullptr) {
      zimg_filter_graph_free(graph_);
      throw std::bad_alloc();
    }
  }
  ~Zimg() override {
    zimg_filter_graph_free(graph_);
    free(tmp_);
  }
  void Run(const SourceFrame& source, uint8_t* destination) override {
    zimg_image_buffer_const in{};
    in.version = ZIMG_API_VERSION;
    const uint8_t* planes[3] = {source.y, source.u, source.v};
    for (int p = 0; p < 3; ++p) {
      in.plane[p].data = planes[p];
      in.plane[p].stride = p == 0 ? source.stride : source.stride / 2;
      // This mask tells zimg that the buffer holds the whole plane, not a ring of a few lines.
      in.plane[p].mask = ZIMG_BUFFER_MAX;
    }
    zimg_image_buffer out{};
    out.version = ZIMG_API_VERSION;
    // For 1920 x 1080 a plane is 2073600 bytes, so R, G and B start at 0, 2073600 and 4147200.
    const size_t planeBytes = static_cast<size_t>(size_.width) * size_.height;
    for (int p = 0; p < 3; ++p) {
      out.plane[p].data = destination + p * planeBytes;
      out.plane[p].stride = size_.width;
      out.plane[p].mask = ZIMG_BUFFER_MAX;
    }
    // The four nulls are the optional unpack and pack callbacks with their user data, not needed
    // when whole frames are in memory.
    zimg_filter_graph_process(graph_, &in, &out, tmp_, nullptr, nullptr, nullptr, nullptr);
  }

 private:
  FrameSize size_;
  zimg_filter_graph* graph_ = nullptr;
  void* tmp_ = nullptr;
};
#endif

}  // namespace

std::unique_ptr<FrameConversion> LibyuvConversion(FrameSize size, LibyuvPacked convert,
                                                  int bytesPerPixel) {
  return std::make_unique<Libyuv>(size, convert, bytesPerPixel);
}

// The pixel format travels as an int so that the header needs no FFmpeg include; it is cast back
// to the enum here.
std::unique_ptr<FrameConversion> SwscaleConversion(FrameSize size, int pixelFormat,
                                                   int bytesPerPixel, const StandardModel* model,
                                                   bool accurate) {
  return std::make_unique<Swscale>(size, static_cast<AVPixelFormat>(pixelFormat), bytesPerPixel,
                                   model, accurate);
}

#if IDSP_HAVE_ZIMG
bool HaveZimg() { return true; }

std::unique_ptr<FrameConversion> ZimgConversion(FrameSize size, const StandardModel& model) {
  return std::make_unique<Zimg>(size, model);
}
#else
bool HaveZimg() { return false; }

// Keeps callers linking in a build without zimg; HaveZimg tells them beforehand that the result is
// null.
std::unique_ptr<FrameConversion> ZimgConversion(FrameSize, const StandardModel&) { return nullptr; }
#endif

}  // namespace idsp_bench
