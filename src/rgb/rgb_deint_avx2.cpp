// The line blend of the AVX2 deinterlacing RGB classes, 32 bytes at a time.
#include <immintrin.h>

#include "rgb/rgb_deint_blend.h"
#include "rgb/rgb_deint_blend_wide.h"

namespace idsp {
namespace {

struct Avx2Ops {
  using Vector = __m256i;
  static Vector Load(const uint8_t* src) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  }
  static void Store(uint8_t* dst, Vector value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), value);
  }
  static Vector Average(Vector a, Vector b) { return _mm256_avg_epu8(a, b); }
};

}  // namespace

void BlendLineAvx2(const BlendLines& lines, int32_t count, uint8_t* out) {
  BlendLineWide<Avx2Ops>(lines, count, out);
}

}  // namespace idsp
