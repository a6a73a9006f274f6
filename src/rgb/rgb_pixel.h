// The fixed-point colour model shared by every RGB converter: full-range
// BT.601 (Y' 0 is black, 255 white) with 12-bit coefficients, chroma centred
// at 128, and channels with four fractional bits.
#ifndef IDSP_RGB_RGB_PIXEL_H
#define IDSP_RGB_RGB_PIXEL_H

#include <stdint.h>

#include "core/formats.h"

namespace idsp {

// Static helpers: every file keeps its own copy, built with its own flags.

// The coefficients 1.772, 1.402, 0.344 and 0.714 times 4096. These integers,
// not the decimal factors, define the output.
constexpr int32_t kBlueFromU = 7258;
constexpr int32_t kRedFromV = 5743;
constexpr int32_t kGreenFromU = -1409;
constexpr int32_t kGreenFromV = -2924;

// The four chroma terms of one chroma pair (U, V), each floor((c - 128) * k /
// 256): signed, with four fractional bits. The subtracted constants are
// 128 * k, so that >> (an arithmetic shift) floors negative terms as well.
struct ChromaTerms {
  int32_t blue;
  int32_t red;
  int32_t greenU;
  int32_t greenV;
};

static constexpr ChromaTerms ChromaTermsOf(int32_t u, int32_t v) {
  return ChromaTerms{
      (u * kBlueFromU - 128 * kBlueFromU) >> 8, (v * kRedFromV - 128 * kRedFromV) >> 8,
      (128 * -kGreenFromU - u * -kGreenFromU) >> 8, (128 * -kGreenFromV - v * -kGreenFromV) >> 8};
}

// One channel from luma16 = Y' * 16 and its term, rounded half up, then
// clamped to 0..255.
static constexpr uint8_t RoundedChannel(int32_t luma16, int32_t term) {
  const int32_t value = (luma16 + term + 8) >> 4;
  return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// A pixel of the three channels in layout at out: each channel's byte, or
// the word of each channel's top bits, low byte first. An opaque layout's
// alpha byte is 255; free bytes are 0 when writesFree, else left as they were.
static inline void StoreRgbPixel(const RgbLayout& layout, uint8_t blue, uint8_t green,
                                 uint8_t red, bool writesFree, uint8_t* out) {
  if (layout.packedWord) {
    const auto field = [](const WordField& bits, uint8_t value) {
      return static_cast<uint32_t>(value >> (8 - bits.bits)) << bits.shift;
    };
    const uint32_t word = field(layout.blue, blue) | field(layout.green, green) |
                          field(layout.red, red);
    out[0] = static_cast<uint8_t>(word);
    out[1] = static_cast<uint8_t>(word >> 8);
    return;
  }
  out[layout.channelByte[0]] = blue;
  out[layout.channelByte[1]] = green;
  out[layout.channelByte[2]] = red;
  if (layout.freeByte < 0) return;
  if (layout.fill == Fill::kOpaque) {
    out[layout.freeByte] = kOpaqueAlpha;
  } else if (writesFree) {
    out[layout.freeByte] = 0;
  }
}

// The pixel of the scalar classes at out from luma16 = Y' * 16 and the chroma
// terms: each channel rounded, in layout, its free bytes left as they were
// (alpha bytes 255).
static inline void StoreRoundedPixel(const RgbLayout& layout, int32_t luma16, int32_t blueTerm,
                                     int32_t redTerm, int32_t greenTermU, int32_t greenTermV,
                                     uint8_t* out) {
  StoreRgbPixel(layout, RoundedChannel(luma16, blueTerm),
                RoundedChannel(luma16, greenTermU + greenTermV), RoundedChannel(luma16, redTerm),
                false, out);
}

}  // namespace idsp

#endif  // IDSP_RGB_RGB_PIXEL_H
