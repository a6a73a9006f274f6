// The arithmetic of the standard colour models (core/colour_model.h) on one
// pixel: the scalar twin of the SIMD kernels, integer for integer. Every
// class made for a standard model gives these bytes.
#ifndef IDSP_RGB_RGB_STANDARD_H
#define IDSP_RGB_RGB_STANDARD_H

#include <stdint.h>

#include "core/colour_model.h"

namespace idsp {

// Static helpers: every file keeps its own copy, built with its own flags.

// The signed 16-bit saturation of the kernels' saturating adds.
static constexpr int32_t Saturate16(int32_t value) {
  return value < -32768 ? -32768 : (value > 32767 ? 32767 : value);
}

// The chroma terms of one chroma pair, six fraction bits each; they fit 16
// bits (core/colour_model.cpp checks the coefficients).
struct StandardTerms {
  int32_t blue;
  int32_t green;
  int32_t red;
};

static constexpr StandardTerms StandardTermsOf(const ColourCoefficients& c, int32_t u, int32_t v) {
  const int32_t uCentred = u - 128;
  const int32_t vCentred = v - 128;
  return StandardTerms{(c.blueU * uCentred + c.bias) >> 8,
                       (c.greenU * uCentred + c.greenV * vCentred + c.bias) >> 8,
                       (c.redV * vCentred + c.bias) >> 8};
}

// The luma term of a brightened luma sample: the high half of (Y' * 256) *
// luma, an unsigned 16-bit multiply.
static constexpr int32_t StandardLumaTerm(const ColourCoefficients& c, int32_t luma) {
  return static_cast<int32_t>(
      (static_cast<uint32_t>(luma) * 256u * static_cast<uint32_t>(c.luma)) >> 16);
}

static constexpr uint8_t StandardChannel(int32_t lumaTerm, int32_t term) {
  const int32_t value = Saturate16(lumaTerm + term) >> 6;
  return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// The rounding byte average of the SIMD code, (a + b + 1) >> 1, and the
// deinterlacing blend of every class made for a standard model: nested
// averages, avg(avg(above, self), avg(self, below)).
static constexpr int32_t RoundingAverage(int32_t a, int32_t b) { return (a + b + 1) >> 1; }
static constexpr int32_t NestedBlend(int32_t above, int32_t self, int32_t below) {
  return RoundingAverage(RoundingAverage(above, self), RoundingAverage(self, below));
}

}  // namespace idsp

#endif  // IDSP_RGB_RGB_STANDARD_H
