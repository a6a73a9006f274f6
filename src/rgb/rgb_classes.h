// Every RGB converter class of every layout, in one place: the scalar class
// (CRgbConverter itself serves 32 and 24 bits), the scalar deinterlacing
// class, the MMX class and the SSE deinterlacing class, then the SSE2 and
// AVX2 classes, byte for byte the output of the MMX class (or for
// deinterlacing the SSE class) they widen, with its class ID: the walk of
// their kind (rgb_walks.h) over the kernel table of their layout and
// instruction set. A new layout adds its lines to each group.
//
// Included by baseline code only (the factory rows, tests), so the inline
// constructors and virtual tables here are never compiled with SIMD flags.
#ifndef IDSP_RGB_RGB_CLASSES_H
#define IDSP_RGB_RGB_CLASSES_H

#include "core/converter_templates.h"
#include "rgb/rgb_converter.h"
#include "rgb/rgb_converter_mmx.h"
#include "rgb/rgb_deint.h"
#include "rgb/rgb_deint_sse.h"
#include "rgb/rgb_walks.h"

// Scalar: 5-6-5 words, low byte first; 5-5-5 words, low byte first, bit 15
// zero; the pixel writer of CRgbConverter in their layouts.
class CRgb565Converter : public CRgbConverter {
 public:
  CRgb565Converter() : CRgbConverter(idsp::kRgb565Output, idsp::kFormatRgb565) {}
};
class CRgb555Converter : public CRgbConverter {
 public:
  CRgb555Converter() : CRgbConverter(idsp::kRgb555Output, idsp::kFormatRgb555) {}
};

// Scalar deinterlacing, through the StorePixel of the class of its layout.
class CRgb565DeintConverter
    : public idsp::WidenConvertFrame<CRgb565Converter, idsp::kScalarRgbDeint> {
 public:
  CRgb565DeintConverter() { classId = idsp::kClassRgb565Deint; }
};
class CRgb555DeintConverter
    : public idsp::WidenConvertFrame<CRgb555Converter, idsp::kScalarRgbDeint> {
 public:
  CRgb555DeintConverter() { classId = idsp::kClassRgb555Deint; }
};

// MMX, with the layout's packer (rgb_pack_mmx.h).
class CRgb32ConverterMmx : public idsp::RgbConverterMmx<&idsp::PackRgb32Mmx, idsp::kRgb32Output> {};
class CRgb24ConverterMmx : public idsp::RgbConverterMmx<&idsp::PackRgb24Mmx, idsp::kRgb24Output> {};
class CRgb565ConverterMmx
    : public idsp::RgbConverterMmx<&idsp::PackRgb565Mmx, idsp::kRgb565Output> {};
class CRgb555ConverterMmx
    : public idsp::RgbConverterMmx<&idsp::PackRgb555Mmx, idsp::kRgb555Output> {};

// SSE deinterlacing, over the MMX class of its layout.
class CRgb32DeintConverterSse
    : public idsp::RgbDeintConverterSse<CRgb32ConverterMmx, idsp::kClassRgb32Deint> {};
class CRgb24DeintConverterSse
    : public idsp::RgbDeintConverterSse<CRgb24ConverterMmx, idsp::kClassRgb24Deint> {};
class CRgb565DeintConverterSse
    : public idsp::RgbDeintConverterSse<CRgb565ConverterMmx, idsp::kClassRgb565Deint> {};
class CRgb555DeintConverterSse
    : public idsp::RgbDeintConverterSse<CRgb555ConverterMmx, idsp::kClassRgb555Deint> {};

// SSE2, SSSE3 (24-bit only) and AVX2, over the wide kernels of their layout
// and set: kRgb32Sse2 and kRgb32DeintSse2, and so on, defined in
// rgb_converter_<set>.cpp.
#define IDSP_DECLARE_RGB_TABLES(Name, Set) \
  extern const RgbKernels k##Name##Set;    \
  extern const RgbDeintKernels k##Name##Deint##Set;
namespace idsp {
IDSP_RGB_LAYOUTS(IDSP_DECLARE_RGB_TABLES, Sse2)
IDSP_DECLARE_RGB_TABLES(Rgb24, Ssse3)
IDSP_RGB_LAYOUTS(IDSP_DECLARE_RGB_TABLES, Avx2)
}  // namespace idsp

class CRgb32ConverterSse2 : public idsp::WidenConvertFrame<CRgb32ConverterMmx, idsp::kRgb32Sse2> {};
class CRgb24ConverterSse2 : public idsp::WidenConvertFrame<CRgb24ConverterMmx, idsp::kRgb24Sse2> {};
class CRgb565ConverterSse2
    : public idsp::WidenConvertFrame<CRgb565ConverterMmx, idsp::kRgb565Sse2> {};
class CRgb555ConverterSse2
    : public idsp::WidenConvertFrame<CRgb555ConverterMmx, idsp::kRgb555Sse2> {};
class CRgb24ConverterSsse3
    : public idsp::WidenConvertFrame<CRgb24ConverterMmx, idsp::kRgb24Ssse3> {};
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
class CRgb24DeintConverterSsse3
    : public idsp::WidenConvertFrame<CRgb24DeintConverterSse, idsp::kRgb24DeintSsse3> {};
class CRgb32DeintConverterAvx2
    : public idsp::WidenConvertFrame<CRgb32DeintConverterSse, idsp::kRgb32DeintAvx2> {};
class CRgb24DeintConverterAvx2
    : public idsp::WidenConvertFrame<CRgb24DeintConverterSse, idsp::kRgb24DeintAvx2> {};
class CRgb565DeintConverterAvx2
    : public idsp::WidenConvertFrame<CRgb565DeintConverterSse, idsp::kRgb565DeintAvx2> {};
class CRgb555DeintConverterAvx2
    : public idsp::WidenConvertFrame<CRgb555DeintConverterSse, idsp::kRgb555DeintAvx2> {};

#endif  // IDSP_RGB_RGB_CLASSES_H
