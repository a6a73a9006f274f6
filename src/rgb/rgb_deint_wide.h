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

#include "rgb/rgb_converter_wide.h"
#include "rgb/rgb_deint_frame.h"
#include "rgb/rgb_deint_sse.h"

namespace idsp {

// Writes avg(avg(p, m), avg(m, q)) of count samples of three lines to out,
// avg being the rounding average of two unsigned bytes; reads only those
// samples of the three lines.
using LineBlender = void (*)(const BlendLines& lines, int32_t count, uint8_t* out);

void BlendLineSse2(const BlendLines& lines, int32_t count, uint8_t* out);
void BlendLineAvx2(const BlendLines& lines, int32_t count, uint8_t* out);

// The wide deinterlacing walk with the blender and the line converter of one
// instruction set and layout. Returns 0.
int32_t ConvertDeintFrameWide(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                              const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                              int32_t width, int32_t height, int32_t bitsPerPixel,
                              const ProcParams* params, LineBlender blend,
                              RgbLineConverter convertLine);

// The frame loop of one wide class, in the shape RgbDeintWalk calls.
template <LineBlender kBlend, RgbLineConverter kConvertLine>
int32_t ConvertDeintFrameWith(CRgbConverter&, uint8_t* dst, int32_t dstStride,
                              const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                              int32_t srcStride, int32_t width, int32_t height,
                              int32_t bitsPerPixel, const ProcParams* params) {
  return ConvertDeintFrameWide(dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                               bitsPerPixel, params, kBlend, kConvertLine);
}

}  // namespace idsp

// A wide class over the SSE class Base, whose class ID it keeps; the processor
// must offer the instruction set of its kernels.
#define IDSP_WIDE_RGB_DEINT_CLASS(Wide, Base, blend, convertLine)                    \
  class Wide : public idsp::RgbDeintWalk<                                             \
                   Base, &idsp::ConvertDeintFrameWith<&idsp::blend, &idsp::convertLine>> { \
  }

IDSP_WIDE_RGB_DEINT_CLASS(CRgb32DeintConverterSse2, CRgb32DeintConverterSse, BlendLineSse2,
                          ConvertRgb32LineSse2);
IDSP_WIDE_RGB_DEINT_CLASS(CRgb24DeintConverterSse2, CRgb24DeintConverterSse, BlendLineSse2,
                          ConvertRgb24LineSse2);
IDSP_WIDE_RGB_DEINT_CLASS(CRgb565DeintConverterSse2, CRgb565DeintConverterSse, BlendLineSse2,
                          ConvertRgb565LineSse2);
IDSP_WIDE_RGB_DEINT_CLASS(CRgb555DeintConverterSse2, CRgb555DeintConverterSse, BlendLineSse2,
                          ConvertRgb555LineSse2);
IDSP_WIDE_RGB_DEINT_CLASS(CRgb32DeintConverterAvx2, CRgb32DeintConverterSse, BlendLineAvx2,
                          ConvertRgb32LineAvx2);
IDSP_WIDE_RGB_DEINT_CLASS(CRgb24DeintConverterAvx2, CRgb24DeintConverterSse, BlendLineAvx2,
                          ConvertRgb24LineAvx2);
IDSP_WIDE_RGB_DEINT_CLASS(CRgb565DeintConverterAvx2, CRgb565DeintConverterSse, BlendLineAvx2,
                          ConvertRgb565LineAvx2);
IDSP_WIDE_RGB_DEINT_CLASS(CRgb555DeintConverterAvx2, CRgb555DeintConverterSse, BlendLineAvx2,
                          ConvertRgb555LineAvx2);

#undef IDSP_WIDE_RGB_DEINT_CLASS

#endif  // IDSP_RGB_RGB_DEINT_WIDE_H
