// MMX building blocks of the YUY2 SIMD kernels. Only files compiled with the
// MMX (or wider) instruction-set flags include this header.
#ifndef IDSP_YUY2_YUY2_PACK_MMX_H
#define IDSP_YUY2_YUY2_PACK_MMX_H

#include <mmintrin.h>

#include "core/brightness_mmx.h"

namespace idsp {
// Internal linkage: the files that include this header are compiled with
// different instruction-set flags, and the linker must never pick a copy
// built for a wider set than its caller was.
namespace {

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
