// The scalar twins of the standard-model kernels.
#include "rgb/rgb_standard.h"

#include <stddef.h>

#include "core/brightness.h"
#include "rgb/rgb_converter.h"
#include "rgb/rgb_pixel.h"
#include "rgb/rgb_walks.h"

namespace idsp {
namespace {

// One output line: the brightened luma of pixel x from lumaAt(x), the chroma
// pair of sample s from chromaAt(s), the sample of its pixel pair or, at
// 4:4:4, its own.
template <class LumaAt, class ChromaAt>
void ConvertLine(const RgbLineContext& context, LumaAt lumaAt, ChromaAt chromaAt, uint8_t* out) {
  const ColourCoefficients& colour = *context.colour;
  const int32_t offset = LimitLumaOffset(context.params->lumaOffset);
  const ptrdiff_t step = context.bytesPerPixel;
  // Every class of a layout, whatever its own pixel writer or packer, writes
  // these bytes for a standard model: its free bytes 0, as the SIMD kernels
  // write them.
  const RgbLayout& pixels = context.converter->Pixels();
  const auto store = [&](const StandardTerms& terms, int32_t x) {
    const int32_t luma = Brighten(static_cast<uint8_t>(lumaAt(x)), offset);
    const int32_t lumaTerm = StandardLumaTerm(colour, luma);
    StoreRgbPixel(pixels, StandardChannel(lumaTerm, terms.blue),
                  StandardChannel(lumaTerm, terms.green), StandardChannel(lumaTerm, terms.red),
                  true, out + x * step);
  };
  if (HasPixelChroma(context)) {
    for (int32_t x = 0; x < context.width; ++x) store(chromaAt(colour, x), x);
    return;
  }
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
  const auto line = [&](const BlendLines& luma, const BlendLines& u, const BlendLines& v,
                        uint8_t* out) {
    ConvertLine(
        context, [&luma](int32_t x) { return Blended(luma, x); },
        [&u, &v](const ColourCoefficients& colour, int32_t s) {
          return StandardTermsOf(colour, Blended(u, s), Blended(v, s));
        },
        out);
  };
  line(pair.yUpper, pair.u, pair.v, pair.out0);
  if (HasLower(pair)) line(pair.yLower, pair.uLower, pair.vLower, pair.out1);
}

}  // namespace idsp
