// The colour models of the RGB converters. The default is the library's own
// fixed point (rgb/rgb_pixel.h), which every converter uses unless it is made
// for another; the standard models are BT.601, BT.709 and BT.2020
// (non-constant luminance), each with limited-range (Y' 16-235, chroma
// 16-240) or full-range samples. A converter is made for one model and keeps
// it; only the RGB converters read it.
#ifndef IDSP_CORE_COLOUR_MODEL_H
#define IDSP_CORE_COLOUR_MODEL_H

#include <stdint.h>

namespace idsp {

// The values are those of the C interface's IDSP_COLOUR_* constants.
enum class ColourModel : int32_t {
  kDefault = 0,
  kBt601Limited = 1,
  kBt601Full = 2,
  kBt709Limited = 3,
  kBt709Full = 4,
  kBt2020Limited = 5,
  kBt2020Full = 6,
};

// The fixed point of a standard model, shared by every class (the scalar
// twin and the SIMD kernels compute the same integers):
//   luma term   L = (Y' * luma) >> 8, Y' after the brightness: Y' scaled to
//               the output range with six fraction bits;
//   chroma term T = (blueU * (U - 128) + bias) >> 8 for blue, (redV * (V -
//               128) + bias) >> 8 for red, (greenU * (U - 128) + greenV * (V
//               - 128) + bias) >> 8 for green, in 32 bits, six fraction bits;
//   channel     clamp(sat16(L + T) >> 6, 0, 255), sat16 the signed 16-bit
//               saturating sum.
// The coefficients carry 14 fraction bits; bias holds the luma offset of the
// limited range and the rounding.
struct ColourCoefficients {
  int32_t luma;
  int32_t blueU;
  int32_t redV;
  int32_t greenU;
  int32_t greenV;
  int32_t bias;
};

// A standard model's coefficients and name ("bt709-limited"); null and
// "default" for the default model, null and null for a value that names no
// model.
const ColourCoefficients* CoefficientsOf(ColourModel model);
const char* ColourModelName(ColourModel model);
bool IsColourModel(int32_t value);

}  // namespace idsp

#endif  // IDSP_CORE_COLOUR_MODEL_H
