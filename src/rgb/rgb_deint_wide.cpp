// The frame loop of the wide deinterlacing RGB classes. Plain code: the walk
// and the brightness split are compiled for the baseline processor; only the
// pair converters use the wide instruction sets.
#include "rgb/rgb_deint_wide.h"

namespace idsp {

int32_t ConvertDeintFrameWide(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                              const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                              int32_t width, int32_t height, int32_t bitsPerPixel,
                              const ProcParams* params, RgbDeintPairConverter convertPair) {
  if (width <= 0 || height <= 0) return 0;
  const RgbFrame frame =
      MakeRgbFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height, bitsPerPixel, false);
  // Applied by the pair converter to the blended luma: once per sample.
  const SaturatingOffset offset = SplitLumaOffset(params->lumaOffset);
  ForEachDeintPair(frame, [&](const RgbDeintPair& pair) { convertPair(pair, width, offset); });
  FinishStreamingStoresSse2();
  return 0;
}

}  // namespace idsp
