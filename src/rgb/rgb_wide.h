// The wide RGB converters: the arithmetic of the MMX classes (brightness by
// saturating add and subtract, multiply-high chroma terms, floored channels
// clamped to 0..255, fourth byte 0) on 128-bit (SSE2) and 256-bit (AVX2)
// registers, byte for byte the output of the class each one widens (the MMX
// class, or for deinterlacing the SSE class), with its class ID. The walks
// over the lines are plain code; the kernels, one table per layout and
// instruction set, live in the files compiled for their set.
#ifndef IDSP_RGB_RGB_WIDE_H
#define IDSP_RGB_RGB_WIDE_H

#include "core/brightness.h"
#include "core/converter_templates.h"
#include "rgb/rgb_converter_mmx.h"
#include "rgb/rgb_deint_sse.h"
#include "simd/line_set.h"

namespace idsp {

// kLines output lines that share a chroma row: their luma, then U and V.
template <int kLines>
using RgbLines = simd::LineSet<kLines, 2, kLines>;
// The same lines deinterlaced: each luma line and each chroma row as the
// three source lines it is blended from (above, self, below), luma of line i
// at 3i, U at 0 and V at 3.
template <int kLines>
using RgbBlendedLines = simd::LineSet<3 * kLines, 6, kLines>;

// The kernels of one layout and instruction set: one line, or two lines
// converted together so that the chroma terms are computed once for both,
// each reading and writing only the lines' own samples and pixels; and the
// fence that ends a frame (the kernels stream whole blocks past the cache
// where the output lines are aligned for it).
struct RgbKernels {
  void (*line)(const RgbLines<1>& lines, int32_t width, SaturatingOffset offset);
  void (*pair)(const RgbLines<2>& lines, int32_t width, SaturatingOffset offset);
  void (*finish)();
};
struct RgbDeintKernels {
  void (*line)(const RgbBlendedLines<1>& lines, int32_t width, SaturatingOffset offset);
  void (*pair)(const RgbBlendedLines<2>& lines, int32_t width, SaturatingOffset offset);
  void (*finish)();
};

extern const RgbKernels kRgb32Sse2, kRgb24Sse2, kRgb565Sse2, kRgb555Sse2;
extern const RgbKernels kRgb32Avx2, kRgb24Avx2, kRgb565Avx2, kRgb555Avx2;
extern const RgbDeintKernels kRgb32DeintSse2, kRgb24DeintSse2, kRgb565DeintSse2, kRgb555DeintSse2;
extern const RgbDeintKernels kRgb32DeintAvx2, kRgb24DeintAvx2, kRgb565DeintAvx2, kRgb555DeintAvx2;

// The walks, with the kernels of one layout. Plain: the line pairs of the
// plain walk, both lines of a pair converted together when they share a
// chroma row, else (an interlaced frame, a last line alone) each with the row
// that serves it. Deinterlacing: the pairs of the deinterlacing walk, the
// brightness applied once, to the blended luma. Both return 0.
int32_t ConvertRgbFrame(const RgbKernels& kernels, uint8_t* dst, int32_t dstStride,
                        const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                        int32_t srcStride, int32_t width, int32_t height, int32_t bitsPerPixel,
                        const ProcParams* params);
int32_t ConvertRgbFrame(const RgbDeintKernels& kernels, uint8_t* dst, int32_t dstStride,
                        const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                        int32_t srcStride, int32_t width, int32_t height, int32_t bitsPerPixel,
                        const ProcParams* params);

}  // namespace idsp

class CRgb32ConverterSse2 : public idsp::WidenConvertFrame<CRgb32ConverterMmx, idsp::kRgb32Sse2> {};
class CRgb24ConverterSse2 : public idsp::WidenConvertFrame<CRgb24ConverterMmx, idsp::kRgb24Sse2> {};
class CRgb565ConverterSse2
    : public idsp::WidenConvertFrame<CRgb565ConverterMmx, idsp::kRgb565Sse2> {};
class CRgb555ConverterSse2
    : public idsp::WidenConvertFrame<CRgb555ConverterMmx, idsp::kRgb555Sse2> {};
class CRgb32ConverterAvx2 : public idsp::WidenConvertFrame<CRgb32ConverterMmx, idsp::kRgb32Avx2> {};
class CRgb24ConverterAvx2 : public idsp::WidenConvertFrame<CRgb24ConverterMmx, idsp::kRgb24Avx2> {};
class CRgb565ConverterAvx2
    : public idsp::WidenConvertFrame<CRgb565ConverterMmx, idsp::kRgb565Avx2> {};
class CRgb555ConverterAvx2
    : public idsp::WidenConvertFrame<CRgb555ConverterMmx, idsp::kRgb555Avx2> {};

class CRgb32DeintConverterSse2
    : public idsp::WidenConvertFrame<CRgb32DeintConverterSse, idsp::kRgb32DeintSse2> {};
class CRgb24DeintConverterSse2
    : public idsp::WidenConvertFrame<CRgb24DeintConverterSse, idsp::kRgb24DeintSse2> {};
class CRgb565DeintConverterSse2
    : public idsp::WidenConvertFrame<CRgb565DeintConverterSse, idsp::kRgb565DeintSse2> {};
class CRgb555DeintConverterSse2
    : public idsp::WidenConvertFrame<CRgb555DeintConverterSse, idsp::kRgb555DeintSse2> {};
class CRgb32DeintConverterAvx2
    : public idsp::WidenConvertFrame<CRgb32DeintConverterSse, idsp::kRgb32DeintAvx2> {};
class CRgb24DeintConverterAvx2
    : public idsp::WidenConvertFrame<CRgb24DeintConverterSse, idsp::kRgb24DeintAvx2> {};
class CRgb565DeintConverterAvx2
    : public idsp::WidenConvertFrame<CRgb565DeintConverterSse, idsp::kRgb565DeintAvx2> {};
class CRgb555DeintConverterAvx2
    : public idsp::WidenConvertFrame<CRgb555DeintConverterSse, idsp::kRgb555DeintAvx2> {};

#endif  // IDSP_RGB_RGB_WIDE_H
