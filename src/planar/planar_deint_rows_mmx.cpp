#include <mmintrin.h>
#include <string.h>

#include "core/brightness_mmx.h"
#include "planar/planar_deint_rows.h"

namespace idsp {
namespace {

constexpr int32_t kBlock = 8;

// The blend of eight samples from byte-wise operations only. The 64-bit
// shifts are masked first (0xFC before >> 2, 0xFE before >> 1) so that no bit
// crosses into the neighbouring byte; the sum is at most 63 + 63 + 127 = 253,
// so the saturating adds that form it never clip. The offset is applied once,
// to the blended value.
struct BlendBlock {
  BrightenBytes bright;

  __m64 operator()(__m64 above, __m64 middle, __m64 below) const {
    const __m64 quarterMask = _mm_set1_pi8(static_cast<char>(0xFC));
    const __m64 halfMask = _mm_set1_pi8(static_cast<char>(0xFE));
    const __m64 roundedMiddle = _mm_adds_pu8(middle, _mm_set1_pi8(1));
    const __m64 abovePart = _mm_srli_si64(_mm_and_si64(above, quarterMask), 2);
    const __m64 belowPart = _mm_srli_si64(_mm_and_si64(below, quarterMask), 2);
    const __m64 middlePart = _mm_srli_si64(_mm_and_si64(roundedMiddle, halfMask), 1);
    const __m64 blend = _mm_adds_pu8(_mm_adds_pu8(abovePart, belowPart), middlePart);
    return bright(blend);
  }
};

void BlendLine(uint8_t* dst, const uint8_t* above, const uint8_t* middle, const uint8_t* below,
               int32_t width, const BlendBlock& blend) {
  int32_t x = 0;
  for (; x + kBlock <= width; x += kBlock) {
    Store8(dst + x, blend(Load8(above + x), Load8(middle + x), Load8(below + x)));
  }
  const size_t rest = static_cast<size_t>(width - x);
  if (rest > 0) {
    uint8_t staged[3][kBlock] = {};
    memcpy(staged[0], above + x, rest);
    memcpy(staged[1], middle + x, rest);
    memcpy(staged[2], below + x, rest);
    Store8(staged[0], blend(Load8(staged[0]), Load8(staged[1]), Load8(staged[2])));
    memcpy(dst + x, staged[0], rest);
  }
}

}  // namespace

void BlendInteriorLinesMmx(const PlaneRun& run, int32_t lumaOffset) {
  const BlendBlock blend{BrightenBytes(lumaOffset)};
  uint8_t* dst = run.dst;
  const uint8_t* src = run.src;
  for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
    BlendLine(dst, src - run.srcPitch, src, src + run.srcPitch, run.width, blend);
  }
  _mm_empty();
}

}  // namespace idsp
