// The wide deinterlacing RGB converters: byte for byte the output of the SSE
// deinterlacing classes, on 128-bit (SSE2) and 256-bit (AVX2) registers, with
// the same class IDs. The frame is walked as by the SSE classes; both lines of
// a pair are converted together, block by block: the luma of each line and
// the chroma of the pair go through the same nested rounding byte averages in
// registers, the chroma terms are computed once for both lines, and the
// brightness is applied once, to the blended luma. A line or row used as it
// stands is its own blend.
#ifndef IDSP_RGB_RGB_DEINT_WIDE_H
#define IDSP_RGB_RGB_DEINT_WIDE_H

#include "rgb/rgb_converter_wide.h"
#include "rgb/rgb_deint_frame.h"
#include "rgb/rgb_deint_sse.h"

namespace idsp {

// Converts the line pair (the upper line alone when there is no lower one),
// width pixels each, reading only the pair's source lines and rows and
// writing only its output lines.
using RgbDeintPairConverter = void (*)(const RgbDeintPair& pair, int32_t width,
                                       SaturatingOffset offset);

// The pair converters of the four layouts for one instruction set, defined in
// the file compiled for it.
struct RgbDeintPairConverters {
  RgbDeintPairConverter rgb32;
  RgbDeintPairConverter rgb24;
  RgbDeintPairConverter rgb565;
  RgbDeintPairConverter rgb555;
};

extern const RgbDeintPairConverters kRgbDeintPairsSse2;
extern const RgbDeintPairConverters kRgbDeintPairsAvx2;

// The wide deinterlacing walk with the pair converter of one instruction set
// and layout. Returns 0.
int32_t ConvertDeintFrameWide(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                              const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                              int32_t width, int32_t height, int32_t bitsPerPixel,
                              const ProcParams* params, RgbDeintPairConverter convertPair);

// A wide class over the SSE class Base, whose class ID it keeps: the frame
// loop above with the pair converter of one instruction set (the processor
// must offer it), the layout's converter taken from the set's table.
template <class Base, const RgbDeintPairConverters& kPairs,
          RgbDeintPairConverter RgbDeintPairConverters::*kLayout>
class WideRgbDeintConverter : public Base {
 public:
  int32_t ConvertFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                       const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                       int32_t bitsPerPixel, const ProcParams* params) override {
    return ConvertDeintFrameWide(dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                                 bitsPerPixel, params, kPairs.*kLayout);
  }
};

template <class Base, RgbDeintPairConverter RgbDeintPairConverters::*kLayout>
using Sse2RgbDeint = WideRgbDeintConverter<Base, kRgbDeintPairsSse2, kLayout>;
template <class Base, RgbDeintPairConverter RgbDeintPairConverters::*kLayout>
using Avx2RgbDeint = WideRgbDeintConverter<Base, kRgbDeintPairsAvx2, kLayout>;

}  // namespace idsp

class CRgb32DeintConverterSse2
    : public idsp::Sse2RgbDeint<CRgb32DeintConverterSse, &idsp::RgbDeintPairConverters::rgb32> {};
class CRgb24DeintConverterSse2
    : public idsp::Sse2RgbDeint<CRgb24DeintConverterSse, &idsp::RgbDeintPairConverters::rgb24> {};
class CRgb565DeintConverterSse2
    : public idsp::Sse2RgbDeint<CRgb565DeintConverterSse, &idsp::RgbDeintPairConverters::rgb565> {
};
class CRgb555DeintConverterSse2
    : public idsp::Sse2RgbDeint<CRgb555DeintConverterSse, &idsp::RgbDeintPairConverters::rgb555> {
};
class CRgb32DeintConverterAvx2
    : public idsp::Avx2RgbDeint<CRgb32DeintConverterSse, &idsp::RgbDeintPairConverters::rgb32> {};
class CRgb24DeintConverterAvx2
    : public idsp::Avx2RgbDeint<CRgb24DeintConverterSse, &idsp::RgbDeintPairConverters::rgb24> {};
class CRgb565DeintConverterAvx2
    : public idsp::Avx2RgbDeint<CRgb565DeintConverterSse, &idsp::RgbDeintPairConverters::rgb565> {
};
class CRgb555DeintConverterAvx2
    : public idsp::Avx2RgbDeint<CRgb555DeintConverterSse, &idsp::RgbDeintPairConverters::rgb555> {
};

#endif  // IDSP_RGB_RGB_DEINT_WIDE_H
