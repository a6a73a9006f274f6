// Vector helpers of the RGB files compiled for MMX (and for the instruction
// sets above it): 64-bit loads and stores at any address, and the brightness
// of eight luma samples.
#ifndef IDSP_RGB_RGB_VECTORS_MMX_H
#define IDSP_RGB_RGB_VECTORS_MMX_H

#include <mmintrin.h>
#include <stdint.h>
#include <string.h>

#include "core/brightness.h"

namespace idsp {
// Internal linkage: the files that include this header are compiled with
// different instruction-set flags, and the linker must never pick a copy
// built for a wider set than its caller was.
namespace {

inline __m64 LoadVector(const void* from) {
  __m64 value;
  memcpy(&value, from, sizeof value);
  return value;
}

inline void StoreVector(void* to, __m64 value) { memcpy(to, &value, sizeof value); }

// clamp(x + lumaOffset, 0, 255) for eight samples, exact for every offset:
// an unsigned saturating add of its positive part, then a subtract of its
// negative part (one of the two is 0).
struct LumaBrightness {
  __m64 add;
  __m64 subtract;

  __m64 operator()(__m64 luma) const { return _mm_subs_pu8(_mm_adds_pu8(luma, add), subtract); }
};

inline LumaBrightness LumaBrightnessOf(int32_t lumaOffset) {
  const SaturatingOffset offset = SplitLumaOffset(lumaOffset);
  return LumaBrightness{_mm_set1_pi8(static_cast<char>(offset.add)),
                        _mm_set1_pi8(static_cast<char>(offset.subtract))};
}

}  // namespace
}  // namespace idsp

#endif  // IDSP_RGB_RGB_VECTORS_MMX_H
