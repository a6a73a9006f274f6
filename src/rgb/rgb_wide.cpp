// The walks of the wide RGB classes. Plain code: the walk, the chroma siting
// and the brightness split are compiled for the baseline processor, and only
// the kernels use the wide instruction sets.
#include "rgb/rgb_wide.h"

#include "rgb/rgb_deint_frame.h"

namespace idsp {

// Walks the frame in line pairs and picks a kernel for each pair: the two-line one where both
// lines read the same chroma rows, else the one-line one for each line. params is read without a
// null test, so the caller must supply it.
int32_t ConvertRgbFrame(const RgbKernels& kernels, uint8_t* dst, int32_t dstStride,
                        const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                        int32_t srcStride, int32_t width, int32_t height, int32_t bitsPerPixel,
                        const ProcParams* params) {
  // An empty frame returns before any kernel runs, so finish has nothing to end.
  if (width <= 0 || height <= 0) return 0;
  const Frame frame = DescribeRgbFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                                       bitsPerPixel, params);
  // Split once for the whole frame: an offset of 20 gives add 20 and subtract 0, -20 gives add 0
  // and subtract 20.
  const SaturatingOffset offset = SplitLumaOffset(params->lumaOffset);
  ForEachLinePair(frame, [&](const RgbLinePair& pair) {
    // The two-line kernel takes a single U row and a single V row, so both pointers must match. If
    // only one differed, the lower line would get the upper line's chroma.
    if (HasLower(pair) && pair.uLower == pair.uUpper && pair.vLower == pair.vUpper) {
      kernels.pair({{pair.yUpper, pair.yLower}, {pair.uUpper, pair.vUpper}, {pair.out0, pair.out1}},
                   width, offset);
      return;
    }
    kernels.line({{pair.yUpper}, {pair.uUpper, pair.vUpper}, {pair.out0}}, width, offset);
    if (HasLower(pair)) {
      kernels.line({{pair.yLower}, {pair.uLower, pair.vLower}, {pair.out1}}, width, offset);
    }
  });
  // Runs once, after the last pair, and without a null test: a table passed here must have a
  // finish.
  kernels.finish();
  return 0;
}

int32_t ConvertRgbFrame(const RgbDeintKernels& kernels, uint8_t* dst, int32_t dstStride,
                        const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                        int32_t srcStride, int32_t width, int32_t height, int32_t bitsPerPixel,
                        const ProcParams* params) {
  if (width <= 0 || height <= 0) return 0;
  const Frame frame = DescribeRgbFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                                       bitsPerPixel, params);
  // Applied by the kernels to the blended luma: once per sample.
  const SaturatingOffset offset = SplitLumaOffset(params->lumaOffset);
  ForEachDeintPair(frame, [&](const RgbDeintPair& pair) {
    const BlendLines& a = pair.yUpper;
    const BlendLines& b = pair.yLower;
    const BlendLines& u = pair.u;
    const BlendLines& v = pair.v;
    // Rows go in as above, self, below, for the upper line before the lower and U before V. The
    // kernel tells them apart by position alone.
    if (HasLower(pair)) {
      kernels.pair({{a.above, a.self, a.below, b.above, b.self, b.below},
                    {u.above, u.self, u.below, v.above, v.self, v.below},
                    {pair.out0, pair.out1}},
                   width, offset);
    } else {
      kernels.line({{a.above, a.self, a.below},
                    {u.above, u.self, u.below, v.above, v.self, v.below},
                    {pair.out0}},
                   width, offset);
    }
  });
  kernels.finish();
  return 0;
}

}  // namespace idsp
