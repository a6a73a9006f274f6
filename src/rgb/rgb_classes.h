// The root RGB converter classes of every layout, generated from the lists
// of layouts (core/formats.h): the scalar classes (CRgbConverter itself
// serves 32 and 24 bits), the MMX class and the SSE deinterlacing class. The
// classes of the wider sets, which reproduce these byte for byte, are in
// core/class_list.h.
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

// Scalar, for the layouts with scalar classes of their own (the 32- and
// 24-bit layouts share CRgbConverter and CRgbDeintConverter): the pixel
// writer of CRgbConverter inlined for the layout (through the writer
// CRgbConverter chooses when it is made, the 5-5-5 layout took 1.02-1.05x
// the time; so 0.94-0.97x), and the scalar deinterlacing walk through it.
#define IDSP_RGB_SCALAR_CLASSES(Layout, ...)                                                  \
  class C##Layout##Converter : public CRgbConverter {                                         \
   public:                                                                                    \
    C##Layout##Converter() : CRgbConverter(idsp::k##Layout##Output, idsp::k##Layout##Output.code) {} \
    void StorePixel(int32_t luma16, int32_t blueTerm, int32_t redTerm, int32_t greenTermU,    \
                    int32_t greenTermV, uint8_t* out) override {                              \
      idsp::StoreRoundedPixel(*idsp::k##Layout##Output.rgb, luma16, blueTerm, redTerm,         \
                              greenTermU, greenTermV, out);                                   \
    }                                                                                         \
  };                                                                                          \
  class C##Layout##DeintConverter                                                             \
      : public idsp::WidenConvertFrame<C##Layout##Converter, idsp::kScalarRgbDeint> {         \
   public:                                                                                    \
    C##Layout##DeintConverter() {                                                             \
      classId = idsp::ClassIdOf(idsp::k##Layout##Output, idsp::ConverterKind::kDeinterlacing); \
    }                                                                                         \
  };
IDSP_RGB_LAYOUTS_WITH_OWN_SCALAR(IDSP_RGB_SCALAR_CLASSES)
#undef IDSP_RGB_SCALAR_CLASSES

// MMX, with the layout's packer (rgb_pack_mmx.h), and SSE deinterlacing over
// the MMX class of its layout.
#define IDSP_RGB_SIMD_ROOTS(Layout, ...)                                                       \
  class C##Layout##ConverterMmx                                                                \
      : public idsp::RgbConverterMmx<&idsp::Pack##Layout##Mmx, idsp::k##Layout##Output> {};    \
  class C##Layout##DeintConverterSse                                                           \
      : public idsp::RgbDeintConverterSse<                                                     \
            C##Layout##ConverterMmx,                                                           \
            idsp::ClassIdOf(idsp::k##Layout##Output, idsp::ConverterKind::kDeinterlacing)> {};
IDSP_RGB_LAYOUTS(IDSP_RGB_SIMD_ROOTS)
#undef IDSP_RGB_SIMD_ROOTS

#endif  // IDSP_RGB_RGB_CLASSES_H
