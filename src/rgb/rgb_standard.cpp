// The scalar twins of the standard-model kernels.
#include "rgb/rgb_standard.h"

#include <stddef.h>

#include "core/brightness.h"
#include "rgb/rgb_converter.h"
#include "rgb/rgb_pixel.h"
#include "rgb/rgb_walks.h"

namespace idsp {
namespace {

// Writes the channels of one pixel in the layout of bitsPerPixel: every
// class of the layout, whatever its own pixel writer or packer, writes these
// bytes for a standard model. The fourth byte of a 32-bit pixel is 0, as the
// SIMD kernels write it.
void StoreChannels(int32_t bitsPerPixel, uint8_t blue, uint8_t green, uint8_t red, uint8_t* out) {
  if (bitsPerPixel >= 24) {
    out[0] = blue;
    out[1] = green;
    out[2] = red;
    if (bitsPerPixel == 32) out[3] = 0;
    return;
  }
  const uint16_t word =
      bitsPerPixel == 16 ? Rgb565Word(blue, green, red) : Rgb555Word(blue, green, red);
  out[0] = static_cast<uint8_t>(word);
  out[1] = static_cast<uint8_t>(word >> 8);
}

// One output line: the brightened luma of pixel x from lumaAt(x), the chroma
// pair of sample s from chromaAt(s).
template <class LumaAt, class ChromaAt>
void ConvertLine(const RgbLineContext& context, LumaAt lumaAt, ChromaAt chromaAt, uint8_t* out) {
  const ColourCoefficients& colour = *context.colour;
  const int32_t offset = LimitLumaOffset(context.params->lumaOffset);
  const ptrdiff_t step = context.bytesPerPixel;
  const int32_t bits = context.converter->BitsPerPixel();
  const auto store = [&](const StandardTerms& terms, int32_t x) {
    const int32_t luma = Brighten(static_cast<uint8_t>(lumaAt(x)), offset);
    const int32_t lumaTerm = StandardLumaTerm(colour, luma);
    StoreChannels(bits, StandardChannel(lumaTerm, terms.blue), StandardChannel(lumaTerm, terms.green),
                  StandardChannel(lumaTerm, terms.red), out + x * step);
  };
  // The terms once for the two pixels of each chroma sample.
  for (int32_t x = 0; x < context.width; x += 2) {
    const StandardTerms terms = chromaAt(colour, x >> 1);
    store(terms, x);
    if (x + 1 < context.width) store(terms, x + 1);
  }
}

int32_t Blended(const BlendLines& lines, int32_t i) {
  return NestedBlend(lines.above[i], lines.self[i], lines.below[i]);
}

}  // namespace

void ConvertStandardPairScalar(const RgbLineContext& context, const RgbLinePair& pair) {
  const auto line = [&](const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* out) {
    ConvertLine(
        context, [luma](int32_t x) { return luma[x]; },
        [u, v](const ColourCoefficients& colour, int32_t s) {
          return StandardTermsOf(colour, u[s], v[s]);
        },
        out);
  };
  line(pair.yUpper, pair.uUpper, pair.vUpper, pair.out0);
  if (HasLower(pair)) line(pair.yLower, pair.uLower, pair.vLower, pair.out1);
}

// The blend first, then the brightness, as the SIMD kernels do.
void ConvertStandardDeintPairScalar(const RgbLineContext& context, const RgbDeintPair& pair) {
  const auto chromaAt = [&pair](const ColourCoefficients& colour, int32_t s) {
    return StandardTermsOf(colour, Blended(pair.u, s), Blended(pair.v, s));
  };
  const auto line = [&](const BlendLines& luma, uint8_t* out) {
    ConvertLine(
        context, [&luma](int32_t x) { return Blended(luma, x); }, chromaAt, out);
  };
  line(pair.yUpper, pair.out0);
  if (HasLower(pair)) line(pair.yLower, pair.out1);
}

}  // namespace idsp
