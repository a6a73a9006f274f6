#include <emmintrin.h>

#include "planar/planar_blocks_wide.h"
#include "planar/planar_deint_rows.h"

namespace idsp {
namespace {

struct Sse2Ops {
  using Vector = __m128i;
  static Vector Load(const uint8_t* src) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  }
  static void Store(uint8_t* dst, Vector value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), value);
  }
  static Vector Splat(uint8_t byte) { return _mm_set1_epi8(static_cast<char>(byte)); }
  static Vector AddSaturated(Vector a, Vector b) { return _mm_adds_epu8(a, b); }
  static Vector SubtractSaturated(Vector a, Vector b) { return _mm_subs_epu8(a, b); }
  static Vector And(Vector a, Vector b) { return _mm_and_si128(a, b); }
  static Vector Average(Vector a, Vector b) { return _mm_avg_epu8(a, b); }
};

}  // namespace

void BrightenPlaneSse2(const PlaneRun& run, int32_t lumaOffset) {
  BrightenPlaneWide<Sse2Ops>(run, lumaOffset);
}

void BlendInteriorLinesSse2(const PlaneRun& run, int32_t lumaOffset) {
  BlendInteriorLinesWide<Sse2Ops>(run, lumaOffset);
}

}  // namespace idsp
