// The scalar pixel writers and the 2x2 block conversions.
#include "core/brightness.h"
#include "rgb/rgb_classes.h"

namespace {

// The layout is a template argument, so its fields are constants in each instance, while all
// instances share one signature and can be returned as a RoundedWriter.
template <const idsp::FormatDescriptor& kOutput>
void StoreRoundedIn(int32_t luma16, int32_t blueTerm, int32_t redTerm, int32_t greenTermU,
                    int32_t greenTermV, uint8_t* out) {
  idsp::StoreRoundedPixel(*kOutput.rgb, luma16, blueTerm, redTerm, greenTermU, greenTermV, out);
}

}  // namespace

// The writer compiled for the layout, chosen once: reading the layout for
// every pixel took 1.05-1.12x the time, finding it among the list's for every
// pixel 1.03-1.07x.
CRgbConverter::RoundedWriter CRgbConverter::RoundedWriterOf(const idsp::RgbLayout* layout) {
// Compares addresses, not contents: a copy of a layout with equal fields matches nothing and
// yields nullptr, so callers must pass the output descriptor's own pointer.
#define IDSP_WRITER_OF_LAYOUT(Name, ...) \
  if (layout == idsp::k##Name##Output.rgb) return &StoreRoundedIn<idsp::k##Name##Output>;
  IDSP_RGB_LAYOUTS(IDSP_WRITER_OF_LAYOUT)
#undef IDSP_WRITER_OF_LAYOUT
  return nullptr;
}

// luma16 is the luma times 16, the scale of the terms.
void CRgbConverter::StorePixel(int32_t luma16, int32_t blueTerm, int32_t redTerm,
                               int32_t greenTermU, int32_t greenTermV, uint8_t* out) {
  storeRounded(luma16, blueTerm, redTerm, greenTermU, greenTermV, out);
}

void CRgbConverter::StoreBrightPixel(int32_t y, const idsp::ChromaTerms& terms, uint8_t* out,
                                     int32_t limitedOffset) {
  // The cast keeps the low eight bits, so y must lie in 0 to 255; 256 would turn into 0. The
  // offset must already have been through LimitLumaOffset, which the block conversions call once
  // for their four pixels.
  const int32_t luma = idsp::Brighten(static_cast<uint8_t>(y), limitedOffset);
  StorePixel(luma * 16, terms.blue, terms.red, terms.greenU, terms.greenV, out);
}

// y0 and y1 go to out0, y2 and y3 to out1, and all four share one chroma pair, so the terms are
// computed once. step is the distance in bytes from a pixel to its neighbour on the line: with 3,
// y1 is written at out0 + 3.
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

// Here each output line has its own chroma pair, upper for out0 and lower for out1, so the colour
// of one line never reaches the other. With equal pairs the result is that of ConvertPixelQuad.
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
