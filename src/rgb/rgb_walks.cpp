#include "rgb/rgb_walks.h"

#include "rgb/rgb_converter.h"

namespace idsp {
namespace {

template <class Kernels, class ForEachPair>
int32_t Walk(const Kernels& kernels, CRgbConverter& converter, const Frame& frame,
             const ProcParams* params, ForEachPair forEachPair) {
  if (frame.width > 0 && frame.height > 0) {
    const RgbLineContext context{&converter, frame.width, frame.bytesPerPixel, params,
                                 SplitLumaOffset(params->lumaOffset), converter.Colour()};
    const auto kernel = context.colour != nullptr ? kernels.standard : kernels.pair;
    forEachPair(frame, [&](const auto& pair) { kernel(context, pair); });
  }
  if (kernels.finish != nullptr) kernels.finish();
  return 0;
}

// The parameters of a described frame, as Process would have been given them.
ProcParams ParamsOf(const Frame& frame) { return {frame.lumaOffset, frame.interlaced ? 1 : 0}; }

}  // namespace

int32_t ConvertRgbFrame(const RgbKernels& kernels, CRgbConverter& converter, uint8_t* dst,
                        int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                        const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                        [[maybe_unused]] int32_t bitsPerPixel,
                        const ProcParams* params) {
  return Walk(kernels, converter,
              DescribeRgbFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                               converter.Pixels().bytesPerPixel, params),
              params, [](const Frame& frame, auto convert) { ForEachLinePair(frame, convert); });
}

int32_t ConvertRgbFrame(const RgbDeintKernels& kernels, CRgbConverter& converter, uint8_t* dst,
                        int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                        const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                        [[maybe_unused]] int32_t bitsPerPixel,
                        const ProcParams* params) {
  return Walk(kernels, converter,
              DescribeRgbFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                               converter.Pixels().bytesPerPixel, params),
              params, [](const Frame& frame, auto convert) { ForEachDeintPair(frame, convert); });
}

int32_t ConvertRgbFrame(const RgbKernels& kernels, CRgbConverter& converter, const Frame& frame) {
  const ProcParams params = ParamsOf(frame);
  return Walk(kernels, converter, frame, &params,
              [](const Frame& walked, auto convert) { ForEachLinePair(walked, convert); });
}

int32_t ConvertRgbFrame(const RgbDeintKernels& kernels, CRgbConverter& converter,
                        const Frame& frame) {
  const ProcParams params = ParamsOf(frame);
  return Walk(kernels, converter, frame, &params,
              [](const Frame& walked, auto convert) { ForEachDeintPair(walked, convert); });
}

}  // namespace idsp
