// The SSE deinterlacing RGB converters: the line scheme of the scalar
// deinterlacing converters, 16 pixels at a time. Interior lines and rows are
// blended with nested rounding byte averages, avg(avg(p, m), avg(m, q)) (never
// below the exact 1-2-1 blend and at most 1 above it); the brightness offset
// is applied once, to the blended luma; the brightened luma and the blended
// chroma go to the run converter and packers of the MMX RGB classes, so the
// channels are floored and the fourth byte of a 32-bit pixel written as 0.
#ifndef IDSP_RGB_RGB_DEINT_SSE_H
#define IDSP_RGB_RGB_DEINT_SSE_H

#include "core/converter_templates.h"
#include "rgb/rgb_converter_mmx.h"

namespace idsp {

// The SSE class over the MMX class of a layout, whose packer it uses.
template <class Base, uint32_t kClassId>
class RgbDeintConverterSse : public WidenConvertFrame<Base, kSseRgbDeint> {
 public:
  RgbDeintConverterSse() { this->classId = kClassId; }
};

}  // namespace idsp

#endif  // IDSP_RGB_RGB_DEINT_SSE_H
