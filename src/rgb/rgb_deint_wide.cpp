// The frame loop of the wide deinterlacing RGB classes. Plain code: the walk
// and the brightness split are compiled for the baseline processor; only the
// blenders and the line converters use the wide instruction sets.
#include "rgb/rgb_deint_wide.h"

#include <stddef.h>

#include "rgb/rgb_deint_frame.h"

namespace idsp {
namespace {

// Pixels of a line pair blended and converted together. The chroma of a
// segment is blended once for both lines of the pair, then each line is
// blended and converted whole, so that the output is written one line after
// the other, as the plain wide classes write it. Even, so every segment
// starts on the first pixel of a chroma sample, and a multiple of every block
// size so that only the last segment of a line has a partial block; the local
// lines (8 KiB) stay in the first-level cache between the blend and the
// conversion.
constexpr int32_t kSegmentPixels = 4096;

// count samples at at of a line (or row): the source itself when the line is
// used as it is, else its blend, written to local.
const uint8_t* SamplesOf(const BlendLines& lines, ptrdiff_t at, int32_t count, uint8_t* local,
                         LineBlender blend) {
  if (lines.above == lines.self && lines.below == lines.self) return lines.self + at;
  // An interior line: its neighbours one pitch above and below it.
  blend(PlaneRun{local, 0, lines.self + at, lines.below - lines.self, count, 1});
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
  const ptrdiff_t segmentBytes = static_cast<ptrdiff_t>(kSegmentPixels) * frame.bytesPerPixel;
  ForEachDeintPair(frame, [&](const RgbDeintPair& pair) {
    alignas(32) uint8_t luma[kSegmentPixels];
    alignas(32) uint8_t u[kSegmentPixels / 2];
    alignas(32) uint8_t v[kSegmentPixels / 2];
    ptrdiff_t outAt = 0;
    for (int32_t x = 0; x < width; x += kSegmentPixels, outAt += segmentBytes) {
      const int32_t pixels = width - x < kSegmentPixels ? width - x : kSegmentPixels;
      // Sample (width - 1) >> 1 serves the last pixel of an odd width.
      const int32_t samples = (pixels + 1) >> 1;
      const ptrdiff_t sample = x >> 1;
      const uint8_t* chromaU = SamplesOf(pair.u, sample, samples, u, blend);
      const uint8_t* chromaV = SamplesOf(pair.v, sample, samples, v, blend);
      convertLine(SamplesOf(pair.yUpper, x, pixels, luma, blend), chromaU, chromaV,
                  pair.out0 + outAt, pixels, offset);
      if (!pair.HasLower()) continue;
      convertLine(SamplesOf(pair.yLower, x, pixels, luma, blend), chromaU, chromaV,
                  pair.out1 + outAt, pixels, offset);
    }
  });
  return 0;
}

}  // namespace idsp
