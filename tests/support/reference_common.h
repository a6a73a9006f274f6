// Arithmetic the reference models share, written straight from the formulas.
#ifndef IDSP_TESTS_REFERENCE_COMMON_H
#define IDSP_TESTS_REFERENCE_COMMON_H

#include <stdint.h>

namespace idsp_test {

inline int64_t Clamp(int64_t value, int64_t low, int64_t high) {
  return value < low ? low : (value > high ? high : value);
}

// clamp(x + lumaOffset, 0, 255) with the whole 32-bit offset.
inline uint8_t Bright(int64_t sample, int32_t lumaOffset) {
  return static_cast<uint8_t>(Clamp(sample + lumaOffset, 0, 255));
}

}  // namespace idsp_test

#endif  // IDSP_TESTS_REFERENCE_COMMON_H
