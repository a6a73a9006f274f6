// The lines one step of a walk converts together, from pixel 0: luma-rate
// rows (one byte per pixel: luma, or the samples of a whole plane),
// chroma-rate rows (one byte per two pixels, (n + 1) / 2 of them for n
// pixels) and output lines. A null row or line is not used. Plain data, for
// the walks (baseline code) and the kernels alike.
#ifndef IDSP_SIMD_LINE_SET_H
#define IDSP_SIMD_LINE_SET_H

#include <stdint.h>

#include <array>

namespace idsp {
namespace simd {

template <int kLuma, int kChroma, int kOut>
struct LineSet {
  std::array<const uint8_t*, kLuma> luma;
  std::array<const uint8_t*, kChroma> chroma;
  std::array<uint8_t*, kOut> out;
};

}  // namespace simd
}  // namespace idsp

#endif  // IDSP_SIMD_LINE_SET_H
