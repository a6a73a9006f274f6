// The frame loop of the wide RGB classes. Plain code: the walk, the
// chroma siting and the brightness split are compiled for the baseline
// processor, and only the pair converters use the wide instruction sets.
#include "rgb/rgb_converter_wide.h"

namespace idsp {

int32_t ConvertRgbFrameInPairs(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                               const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                               int32_t width, int32_t height, int32_t bitsPerPixel,
                               const ProcParams* params, const RgbPairConverters& converters) {
  if (width <= 0 || height <= 0) return 0;
  const bool interlaced = params->interlaced != 0;
  const RgbFrame frame = MakeRgbFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                                      bitsPerPixel, interlaced);
  const SaturatingOffset offset = SplitLumaOffset(params->lumaOffset);
  const RgbPairConverter convertPair =
      interlaced ? converters.interlaced : converters.progressive;
  ForEachLinePair(frame, [&](const RgbLinePair& pair) { convertPair(pair, width, offset); });
  return 0;
}

}  // namespace idsp

#define IDSP_WIDE_RGB_FRAME(Wide, pairs)                                                          \
  int32_t Wide::ConvertFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,                \
                             const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,         \
                             int32_t width, int32_t height, int32_t bitsPerPixel,                 \
                             const ProcParams* params) {                                          \
    return idsp::ConvertRgbFrameInPairs(dst, dstStride, srcY, srcU, srcV, srcStride, width,       \
                                        height, bitsPerPixel, params, idsp::pairs);               \
  }

IDSP_WIDE_RGB_FRAME(CRgb32ConverterSse2, kRgb32PairsSse2)
IDSP_WIDE_RGB_FRAME(CRgb24ConverterSse2, kRgb24PairsSse2)
IDSP_WIDE_RGB_FRAME(CRgb565ConverterSse2, kRgb565PairsSse2)
IDSP_WIDE_RGB_FRAME(CRgb555ConverterSse2, kRgb555PairsSse2)
IDSP_WIDE_RGB_FRAME(CRgb32ConverterAvx2, kRgb32PairsAvx2)
IDSP_WIDE_RGB_FRAME(CRgb24ConverterAvx2, kRgb24PairsAvx2)
IDSP_WIDE_RGB_FRAME(CRgb565ConverterAvx2, kRgb565PairsAvx2)
IDSP_WIDE_RGB_FRAME(CRgb555ConverterAvx2, kRgb555PairsAvx2)

#undef IDSP_WIDE_RGB_FRAME
