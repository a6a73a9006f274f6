// The line blend of the SSE2 deinterlacing RGB classes, 16 bytes at a time.
#include <emmintrin.h>

#include "rgb/rgb_deint_blend.h"
#include "rgb/rgb_deint_blend_wide.h"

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
  static Vector Average(Vector a, Vector b) { return _mm_avg_epu8(a, b); }
};

}  // namespace

void BlendLineSse2(const BlendLines& lines, int32_t count, uint8_t* out) {
  BlendLineWide<Sse2Ops>(lines, count, out);
}

}  // namespace idsp
