// The lines one step of a walk converts together, from pixel 0: luma-rate
// rows (one byte per pixel: luma, or the samples of a whole plane),
// chroma-rate rows (one byte per two pixels, (n + 1) / 2 of them for n
// pixels) and output lines. A null row or line is not used. Plain data, for
// the walks (baseline code) and the kernels alike.
#ifndef IDSP_SIMD_LINE_SET_H
#define IDSP_SIMD_LINE_SET_H

#include <stdint.h>

namespace idsp {
namespace simd {

// Plain arrays, not std::array: its members would be inline functions that
// every kernel file compiles with its own instruction set (a set without
// rows of a kind keeps one unused null row).
template <int kLuma, int kChroma, int kOut>
struct LineSet {
  const uint8_t* luma[kLuma > 0 ? kLuma : 1];
  const uint8_t* chroma[kChroma > 0 ? kChroma : 1];
  uint8_t* out[kOut];
};

}  // namespace simd
}  // namespace idsp

#endif  // IDSP_SIMD_LINE_SET_H
