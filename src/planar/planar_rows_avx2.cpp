#include <immintrin.h>

#include "planar/planar_blocks_wide.h"
#include "planar/planar_deint_rows.h"
#include "planar/planar_ops_128.h"

namespace idsp {
namespace {

// Blocks of 32 bytes; the ends of lines go on in 16- and 8-byte blocks.
struct Avx2Ops {
  using Vector = __m256i;
  using Narrower = Ops128;
  static constexpr int32_t kBytes = 32;
  static Vector Load(const uint8_t* src) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  }
  static void Store(uint8_t* dst, Vector value) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), value);
  }
  static Vector Splat(uint8_t byte) { return _mm256_set1_epi8(static_cast<char>(byte)); }
  static Vector AddSaturated(Vector a, Vector b) { return _mm256_adds_epu8(a, b); }
  static Vector SubtractSaturated(Vector a, Vector b) { return _mm256_subs_epu8(a, b); }
  static Vector And(Vector a, Vector b) { return _mm256_and_si256(a, b); }
  static Vector Average(Vector a, Vector b) { return _mm256_avg_epu8(a, b); }
};

}  // namespace

void BrightenPlaneAvx2(const PlaneRun& run, int32_t lumaOffset) {
  BrightenPlaneWide<Avx2Ops>(run, lumaOffset);
}

void BlendInteriorLinesAvx2(const PlaneRun& run, int32_t lumaOffset) {
  BlendInteriorLinesWide<Avx2Ops>(run, lumaOffset);
}

}  // namespace idsp
