// The frame loop of the wide deinterlacing RGB classes. Plain code: the walk
// and the brightness split are compiled for the baseline processor; only the
// blenders and the line converters use the wide instruction sets.
#include "rgb/rgb_deint_wide.h"

#include <stddef.h>

namespace idsp {
namespace {

// Pixels of a line pair blended and converted together: the local lines stay
// in the first-level cache between the blend and the conversion. Even, so
// every chunk starts on the first pixel of a chroma sample, and a multiple of
// every block size so that only the last chunk of a line has a partial block.
constexpr int32_t kChunkPixels = 512;

// count samples at at of a line (or row): the source itself when the line is
// used as it is, else its blend, written to local.
const uint8_t* SamplesOf(const BlendLines& lines, ptrdiff_t at, int32_t count, uint8_t* local,
                         LineBlender blend) {
  if (lines.above == lines.self && lines.below == lines.self) return lines.self + at;
  blend(BlendLines{lines.above + at, lines.self + at, lines.below + at}, count, local);
  return local;
}

}  // namespace

int32_t ConvertDeintFrameWide(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                              const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                              int32_t width, int32_t height, int32_t bitsPerPixel,
                              const ProcParams* params, LineBlender blend,
                              RgbLineConverter convertLine) {
  if (width <= 0 || height <= 0) return 0;
  const RgbFrame frame =
      MakeRgbFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height, bitsPerPixel, false);
  // Applied by the line converter to the blended luma: once per sample.
  const SaturatingOffset offset = SplitLumaOffset(params->lumaOffset);
  const ptrdiff_t chunkBytes = static_cast<ptrdiff_t>(kChunkPixels) * frame.bytesPerPixel;
  ForEachDeintPair(frame, [&](const RgbDeintPair& pair) {
    alignas(32) uint8_t upper[kChunkPixels];
    alignas(32) uint8_t lower[kChunkPixels];
    alignas(32) uint8_t u[kChunkPixels / 2];
    alignas(32) uint8_t v[kChunkPixels / 2];
    uint8_t* out0 = pair.out0;
    uint8_t* out1 = pair.out1;
    for (int32_t x = 0; x < width; x += kChunkPixels) {
      const int32_t pixels = width - x < kChunkPixels ? width - x : kChunkPixels;
      // Sample (width - 1) >> 1 serves the last pixel of an odd width.
      const int32_t samples = (pixels + 1) >> 1;
      const ptrdiff_t sample = x >> 1;
      const uint8_t* chromaU = SamplesOf(pair.u, sample, samples, u, blend);
      const uint8_t* chromaV = SamplesOf(pair.v, sample, samples, v, blend);
      convertLine(SamplesOf(pair.yUpper, x, pixels, upper, blend), chromaU, chromaV, out0, pixels,
                  offset);
      out0 += chunkBytes;
      if (!pair.HasLower()) continue;
      convertLine(SamplesOf(pair.yLower, x, pixels, lower, blend), chromaU, chromaV, out1, pixels,
                  offset);
      out1 += chunkBytes;
    }
  });
  return 0;
}

}  // namespace idsp
