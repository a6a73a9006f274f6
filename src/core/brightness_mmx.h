// Brightness and unaligned 8-byte access for the MMX kernels of every family.
// Only files compiled with the MMX (or a wider) instruction set include this
// header.
#ifndef IDSP_CORE_BRIGHTNESS_MMX_H
#define IDSP_CORE_BRIGHTNESS_MMX_H

#include <mmintrin.h>
#include <stdint.h>
#include <string.h>

#include "core/brightness.h"

namespace idsp {
// Internal linkage: the files that include this header are compiled with
// different instruction-set flags, and the linker must never pick a copy
// built for a wider set than its caller was.
namespace {

inline __m64 Load8(const void* from) {
  __m64 value;
  memcpy(&value, from, sizeof value);
  return value;
}

inline void Store8(void* to, __m64 value) { memcpy(to, &value, sizeof value); }

// clamp(x + lumaOffset, 0, 255) in every byte lane, exact for every offset:
// an unsigned saturating add of its positive part, then a subtract of its
// negative part (one of the two is 0).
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

}  // namespace
}  // namespace idsp

#endif  // IDSP_CORE_BRIGHTNESS_MMX_H
