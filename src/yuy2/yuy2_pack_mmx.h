// MMX building blocks of the YUY2 SIMD kernels. Only files compiled with the
// MMX (or wider) instruction-set flags include this header.
#ifndef IDSP_YUY2_YUY2_PACK_MMX_H
#define IDSP_YUY2_YUY2_PACK_MMX_H

#include <mmintrin.h>
#include <string.h>

#include "core/brightness.h"

namespace idsp {
// Internal linkage: the files that include this header are compiled with
// different instruction-set flags, and the linker must never pick a copy
// built for a wider set than its caller was.
namespace {

inline __m64 Load8(const uint8_t* bytes) {
  __m64 value;
  memcpy(&value, bytes, sizeof value);
  return value;
}

inline void Store8(uint8_t* bytes, __m64 value) { memcpy(bytes, &value, sizeof value); }

// clamp(x + lumaOffset, 0, 255) in every byte lane: a saturating add of the
// positive part, then a saturating subtract of the negative part.
class BrightenBytes {
 public:
  explicit BrightenBytes(int32_t lumaOffset) {
    const SaturatingOffset offset = SplitLumaOffset(lumaOffset);
    add_ = _mm_set1_pi8(static_cast<char>(offset.add));
    subtract_ = _mm_set1_pi8(static_cast<char>(offset.subtract));
  }
  __m64 operator()(__m64 value) const { return _mm_subs_pu8(_mm_adds_pu8(value, add_), subtract_); }

 private:
  __m64 add_;
  __m64 subtract_;
};

// 16 pixels of one output line, Y U Y V: the 8 U and 8 V samples are
// interleaved into U V pairs, then the 16 luma bytes with those pairs.
inline void StoreYuy2Block(uint8_t* dst, __m64 lumaLow, __m64 lumaHigh, __m64 u, __m64 v) {
  const __m64 chromaLow = _mm_unpacklo_pi8(u, v);
  const __m64 chromaHigh = _mm_unpackhi_pi8(u, v);
  Store8(dst, _mm_unpacklo_pi8(lumaLow, chromaLow));
  Store8(dst + 8, _mm_unpackhi_pi8(lumaLow, chromaLow));
  Store8(dst + 16, _mm_unpacklo_pi8(lumaHigh, chromaHigh));
  Store8(dst + 24, _mm_unpackhi_pi8(lumaHigh, chromaHigh));
}

}  // namespace
}  // namespace idsp

#endif  // IDSP_YUY2_YUY2_PACK_MMX_H
