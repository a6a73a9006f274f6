// The scalar pixel writers and the 2x2 block conversions.
#include "core/brightness.h"
#include "rgb/rgb_classes.h"

// The layout found among those of the lists first, so that its writer is
// compiled for it: reading the layout for every pixel took 1.05-1.12x the
// time of writers compiled for one layout, finding it 1.03-1.06x. The 32- and
// 24-bit layouts, which this class serves, are the first two.
void CRgbConverter::StorePixel(int32_t luma16, int32_t blueTerm, int32_t redTerm,
                               int32_t greenTermU, int32_t greenTermV, uint8_t* out) {
#define IDSP_STORE_IN_LAYOUT(Name, ...)                                                        \
  if (pixels == idsp::k##Name##Output.rgb) {                                                  \
    return idsp::StoreRoundedPixel(*idsp::k##Name##Output.rgb, luma16, blueTerm, redTerm,      \
                                   greenTermU, greenTermV, out);                              \
  }
  IDSP_RGB_LAYOUTS(IDSP_STORE_IN_LAYOUT)
#undef IDSP_STORE_IN_LAYOUT
  idsp::StoreRoundedPixel(*pixels, luma16, blueTerm, redTerm, greenTermU, greenTermV, out);
}

void CRgbConverter::StoreBrightPixel(int32_t y, const idsp::ChromaTerms& terms, uint8_t* out,
                                     int32_t limitedOffset) {
  const int32_t luma = idsp::Brighten(static_cast<uint8_t>(y), limitedOffset);
  StorePixel(luma * 16, terms.blue, terms.red, terms.greenU, terms.greenV, out);
}

void CRgbConverter::ConvertPixelQuad(int32_t y0, int32_t y1, int32_t y2, int32_t y3, int32_t u,
                                     int32_t v, uint8_t* out0, uint8_t* out1, int32_t step,
                                     const ProcParams* params) {
  const int32_t offset = idsp::LimitLumaOffset(params->lumaOffset);
  const idsp::ChromaTerms terms = idsp::ChromaTermsOf(u, v);
  StoreBrightPixel(y0, terms, out0, offset);
  StoreBrightPixel(y1, terms, out0 + step, offset);
  StoreBrightPixel(y2, terms, out1, offset);
  StoreBrightPixel(y3, terms, out1 + step, offset);
}

void CRgbConverter::ConvertPixelQuadInterlaced(int32_t y0, int32_t y1, int32_t y2, int32_t y3,
                                               int32_t uUpper, int32_t vUpper, int32_t uLower,
                                               int32_t vLower, uint8_t* out0, uint8_t* out1,
                                               int32_t step, const ProcParams* params) {
  const int32_t offset = idsp::LimitLumaOffset(params->lumaOffset);
  const idsp::ChromaTerms upper = idsp::ChromaTermsOf(uUpper, vUpper);
  StoreBrightPixel(y0, upper, out0, offset);
  StoreBrightPixel(y1, upper, out0 + step, offset);
  const idsp::ChromaTerms lower = idsp::ChromaTermsOf(uLower, vLower);
  StoreBrightPixel(y2, lower, out1, offset);
  StoreBrightPixel(y3, lower, out1 + step, offset);
}
