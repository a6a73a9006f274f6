// The frame loop of the wide RGB classes. Plain code: the walk, the
// chroma siting and the brightness split are compiled for the baseline
// processor, and only the line and pair converters use the wide instruction
// sets.
#include "rgb/rgb_converter_wide.h"

namespace idsp {

// The walk and the brightness split are the same for every layout; only the two function pointers
// in converters depend on pixel format and instruction set.
int32_t ConvertRgbFrameWide(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                            const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                            int32_t width, int32_t height, int32_t bitsPerPixel,
                            const ProcParams* params, const RgbLayoutConverters& converters) {
  // An empty frame counts as success and returns before params is dereferenced.
  if (width <= 0 || height <= 0) return 0;
  const RgbFrame frame = MakeRgbFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                                      bitsPerPixel, params->interlaced != 0);
  const SaturatingOffset offset = SplitLumaOffset(params->lumaOffset);
  ForEachLinePair(frame, [&](const RgbLinePair& pair) {
    if (HasLower(pair) && pair.uLower == pair.uUpper && pair.vLower == pair.vUpper) {
      converters.pair(pair.yUpper, pair.yLower, pair.uUpper, pair.vUpper, pair.out0, pair.out1,
                      width, offset);
      // Leaves only the lambda, so the walk goes on with the next pair.
      return;
    }
    converters.line(pair.yUpper, pair.uUpper, pair.vUpper, pair.out0, width, offset);
    if (HasLower(pair)) {
      converters.line(pair.yLower, pair.uLower, pair.vLower, pair.out1, width, offset);
    }
  });
  // One fence after the last pair covers the stores of the whole frame, for the AVX2 converters
  // too.
  FinishStreamingStoresSse2();
  return 0;
}

}  // namespace idsp

// The second argument is pasted after idsp::, so it must be named without that qualifier.
#define IDSP_WIDE_RGB_FRAME(Wide, convertLine)                                                   \
  int32_t Wide::ConvertFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,               \
                             const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,        \
                             int32_t width, int32_t height, int32_t bitsPerPixel,                \
                             const ProcParams* params) {                                         \
    return idsp::ConvertRgbFrameWide(dst, dstStride, srcY, srcU, srcV, srcStride, width, height, \
                                     bitsPerPixel, params, idsp::convertLine);                   \
  }

// Every table entry has the same type, so a class matched with another layout or instruction set
// would still compile.
IDSP_WIDE_RGB_FRAME(CRgb32ConverterSse2, kRgbLinesSse2.rgb32)
IDSP_WIDE_RGB_FRAME(CRgb24ConverterSse2, kRgbLinesSse2.rgb24)
IDSP_WIDE_RGB_FRAME(CRgb565ConverterSse2, kRgbLinesSse2.rgb565)
IDSP_WIDE_RGB_FRAME(CRgb555ConverterSse2, kRgbLinesSse2.rgb555)
IDSP_WIDE_RGB_FRAME(CRgb32ConverterAvx2, kRgbLinesAvx2.rgb32)
IDSP_WIDE_RGB_FRAME(CRgb24ConverterAvx2, kRgbLinesAvx2.rgb24)
IDSP_WIDE_RGB_FRAME(CRgb565ConverterAvx2, kRgbLinesAvx2.rgb565)
IDSP_WIDE_RGB_FRAME(CRgb555ConverterAvx2, kRgbLinesAvx2.rgb555)

#undef IDSP_WIDE_RGB_FRAME
