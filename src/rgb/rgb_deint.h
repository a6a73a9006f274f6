// The deinterlacing RGB converters: every interior luma line and chroma row
// blended 1-2-1 with its neighbours while the frame is converted to RGB.
//
// The scalar classes blend exactly, (p + 2m + q + 2) >> 2, from brightened
// luma samples, and write every pixel through the StorePixel of the writer
// they derive from; the luma they hand over already carries the brightness
// offset, so none is added again.
#ifndef IDSP_RGB_RGB_DEINT_H
#define IDSP_RGB_RGB_DEINT_H

#include "rgb/rgb_converter.h"

namespace idsp {

// The scalar deinterlacing walk, writing every pixel of the frame once through
// converter's StorePixel. Returns 0.
int32_t ConvertDeintFrame(CRgbConverter& converter, uint8_t* dst, int32_t dstStride,
                          const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                          int32_t srcStride, int32_t width, int32_t height, int32_t bitsPerPixel,
                          const ProcParams* params);

// A deinterlacing converter: the frame loop kConvertFrame (a walk above)
// over the pixel writer or packer of Base.
template <class Base, auto kConvertFrame>
class RgbDeintWalk : public Base {
 public:
  using Base::Base;
  int32_t ConvertFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                       const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                       int32_t bitsPerPixel, const ProcParams* params) override {
    return kConvertFrame(*this, dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                         bitsPerPixel, params);
  }
};

}  // namespace idsp

// 32-bit (kClassRgb32Deint, 32) or 24-bit (kClassRgb24Deint, 24) output.
class CRgbDeintConverter : public idsp::RgbDeintWalk<CRgbConverter, &idsp::ConvertDeintFrame> {
 public:
  CRgbDeintConverter(uint32_t classCode, int32_t bits);
};

class CRgb565DeintConverter
    : public idsp::RgbDeintWalk<CRgb565Converter, &idsp::ConvertDeintFrame> {
 public:
  CRgb565DeintConverter();
};

// Bit 15 of every pixel zero.
class CRgb555DeintConverter
    : public idsp::RgbDeintWalk<CRgb555Converter, &idsp::ConvertDeintFrame> {
 public:
  CRgb555DeintConverter();
};

#endif  // IDSP_RGB_RGB_DEINT_H
