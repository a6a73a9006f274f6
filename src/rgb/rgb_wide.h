// The wide RGB converters: the arithmetic of the MMX classes (brightness by
// saturating add and subtract, multiply-high chroma terms, floored channels
// clamped to 0..255, fourth byte 0) on 128-bit (SSE2) and 256-bit (AVX2)
// registers, byte for byte the output of the class each one widens (the MMX
// class, or for deinterlacing the SSE class), with its class ID: the walk of
// their kind (rgb_walks.h) over the kernel table of their layout and
// instruction set.
#ifndef IDSP_RGB_RGB_WIDE_H
#define IDSP_RGB_RGB_WIDE_H

#include "core/converter_templates.h"
#include "rgb/rgb_converter_mmx.h"
#include "rgb/rgb_deint_sse.h"
#include "rgb/rgb_walks.h"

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
