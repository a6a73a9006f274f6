// The deinterlacing RGB converters: every interior luma line and chroma row
// blended 1-2-1 with its neighbours while the frame is converted to RGB.
//
// The scalar classes blend exactly, (p + 2m + q + 2) >> 2, from brightened
// luma samples, and write every pixel through the StorePixel of the writer
// they derive from; the luma they hand over already carries the brightness
// offset, so none is added again.
#ifndef IDSP_RGB_RGB_DEINT_H
#define IDSP_RGB_RGB_DEINT_H

#include "core/converter_templates.h"
#include "rgb/rgb_converter.h"

// 32-bit (kRgb32Output, kClassRgb32Deint) or 24-bit (kRgb24Output,
// kClassRgb24Deint) output.
class CRgbDeintConverter : public idsp::WidenConvertFrame<CRgbConverter, idsp::kScalarRgbDeint> {
 public:
  CRgbDeintConverter(const idsp::FormatDescriptor& output, uint32_t classCode);
};

#endif  // IDSP_RGB_RGB_DEINT_H
