// The wide deinterlacing RGB converters: byte for byte the output of the SSE
// deinterlacing classes, on 128-bit (SSE2) and 256-bit (AVX2) registers, with
// the same class IDs. The frame is walked as by the SSE classes; each line
// pair is converted in segments: the luma of every blended line, and the
// chroma of a blended pair, go through the same nested rounding byte averages
// into local lines, then the line converters of the wide RGB classes convert
// them, applying the brightness once, to the blended luma. Lines and rows
// used as they are go to the line converters straight from the source.
#ifndef IDSP_RGB_RGB_DEINT_WIDE_H
#define IDSP_RGB_RGB_DEINT_WIDE_H

#include "planar/planar_deint_rows.h"
#include "rgb/rgb_converter_wide.h"
#include "rgb/rgb_deint_sse.h"

namespace idsp {

// Blends the interior lines of a run (AverageInteriorLinesSse2 or Avx2).
using LineBlender = void (*)(const PlaneRun& run);

// The wide deinterlacing walk with the blender and the line converter of one
// instruction set and layout. Returns 0.
int32_t ConvertDeintFrameWide(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                              const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                              int32_t width, int32_t height, int32_t bitsPerPixel,
                              const ProcParams* params, LineBlender blend,
                              RgbLineConverter convertLine);

// A wide class over the SSE class Base, whose class ID it keeps: the frame
// loop above with the blender and the line converter of one instruction set
// (the processor must offer it), the layout's converter taken from the set's
// table.
template <class Base, LineBlender kBlend, const RgbLineConverters& kLines,
          RgbLineConverter RgbLineConverters::*kLayout>
class WideRgbDeintConverter : public Base {
 public:
  int32_t ConvertFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                       const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                       int32_t bitsPerPixel, const ProcParams* params) override {
    return ConvertDeintFrameWide(dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                                 bitsPerPixel, params, kBlend, kLines.*kLayout);
  }
};

template <class Base, RgbLineConverter RgbLineConverters::*kLayout>
using Sse2RgbDeint = WideRgbDeintConverter<Base, &AverageInteriorLinesSse2, kRgbLinesSse2, kLayout>;
template <class Base, RgbLineConverter RgbLineConverters::*kLayout>
using Avx2RgbDeint = WideRgbDeintConverter<Base, &AverageInteriorLinesAvx2, kRgbLinesAvx2, kLayout>;

}  // namespace idsp

class CRgb32DeintConverterSse2
    : public idsp::Sse2RgbDeint<CRgb32DeintConverterSse, &idsp::RgbLineConverters::rgb32> {};
class CRgb24DeintConverterSse2
    : public idsp::Sse2RgbDeint<CRgb24DeintConverterSse, &idsp::RgbLineConverters::rgb24> {};
class CRgb565DeintConverterSse2
    : public idsp::Sse2RgbDeint<CRgb565DeintConverterSse, &idsp::RgbLineConverters::rgb565> {
};
class CRgb555DeintConverterSse2
    : public idsp::Sse2RgbDeint<CRgb555DeintConverterSse, &idsp::RgbLineConverters::rgb555> {
};
class CRgb32DeintConverterAvx2
    : public idsp::Avx2RgbDeint<CRgb32DeintConverterSse, &idsp::RgbLineConverters::rgb32> {};
class CRgb24DeintConverterAvx2
    : public idsp::Avx2RgbDeint<CRgb24DeintConverterSse, &idsp::RgbLineConverters::rgb24> {};
class CRgb565DeintConverterAvx2
    : public idsp::Avx2RgbDeint<CRgb565DeintConverterSse, &idsp::RgbLineConverters::rgb565> {
};
class CRgb555DeintConverterAvx2
    : public idsp::Avx2RgbDeint<CRgb555DeintConverterSse, &idsp::RgbLineConverters::rgb555> {
};

#endif  // IDSP_RGB_RGB_DEINT_WIDE_H
