// Every converter class that is not a root, and the factory's rows of every
// class, generated from the lists: the outputs and RGB layouts
// (core/formats.h), the kinds, and below the wide instruction sets with the
// groups of classes each has kernels of.
//
// Names and class IDs follow one rule: C<Output><Kind>Converter<Set>, Output
// the output's name in the lists (Yv12, Iyuv, Yuy2, Rgb32, Rgb24, Rgb565,
// Rgb555), Kind nothing, Fields, Deint or Adaptive, Set nothing for scalar
// classes, else the set's name in core/instruction_sets.h with a capital
// (Mmx, Sse2, Avx2); the class ID is ClassIdOf(output, kind) (core/formats.h). A wide class reproduces its SIMD root (the MMX
// class of its output and kind, or the SSE one where that kind starts at
// SSE) byte for byte: the root's walk with the kernel table of its set. The
// roots are written by hand in their family's header, each for its reason:
// their walks and slots differ by family, the scalar RGB32 and RGB24 classes
// are one class (CRgbConverter, CRgbDeintConverter) with two outputs, and
// the planar Y, U, V classes are their Y, V, U twins with the chroma planes
// exchanged.
//
// Included by baseline code only (the factory's table), so the inline
// constructors and virtual tables here are never compiled with SIMD flags.
#ifndef IDSP_CORE_CLASS_LIST_H
#define IDSP_CORE_CLASS_LIST_H

#include "adaptive/adaptive_converter.h"
#include "core/converter_templates.h"
#include "core/formats.h"
#include "core/wide_sets.h"
#include "planar/planar_copy.h"
#include "planar/planar_deint.h"
#include "planar/planar_fields.h"
#include "rgb/rgb_classes.h"
#include "yuy2/yuy2_converter.h"

#define IDSP_KIND_ ::idsp::ConverterKind::kPlain
#define IDSP_KIND_Fields ::idsp::ConverterKind::kFields
#define IDSP_KIND_Deint ::idsp::ConverterKind::kDeinterlacing

// The wide classes (core/wide_sets.h lists them).
#define IDSP_WIDE_CLASS(Out, Kind, Set, Widen, RootSet, Table, TableType) \
  class C##Out##Kind##Converter##Set                                      \
      : public idsp::Widen<C##Out##Kind##Converter##RootSet, idsp::Table> {};
IDSP_EACH_WIDE_CLASS(IDSP_WIDE_CLASS)
#undef IDSP_WIDE_CLASS

// The adaptive classes, as A(Out, Set, Kernel) for each class
// C<Out>AdaptiveConverter<Set>: the field-band kernel (adaptive/
// adaptive_rows.h) of the scalar code below SSE2 and of each wide set that
// has one above it, fused with the plain converter of the output (every
// output but the field-separating codes).
#define IDSP_ADAPTIVE_CLASS_OF(Out, A, Set, Kernel) A(Out, Set, Kernel)
#define IDSP_ADAPTIVE_CLASSES(A, Set, Kernel) IDSP_OUTPUTS(IDSP_ADAPTIVE_CLASS_OF, A, Set, Kernel)
#define IDSP_ADAPTIVE_CLASSES_OF_SET(Set, A) IDSP_ADAPTIVE_CLASSES(A, Set, DeinterlaceFieldBand##Set)

#define IDSP_ADAPTIVE_CLASS(Out, Set, Kernel)                                         \
  class C##Out##AdaptiveConverter##Set final                                          \
      : public idsp::AdaptiveConverterWith<                                           \
            &idsp::Kernel, idsp::ClassIdOf(idsp::k##Out##Output, idsp::ConverterKind::kAdaptive)> {};
IDSP_ADAPTIVE_CLASSES(IDSP_ADAPTIVE_CLASS, , DeinterlaceFieldBandScalar)
#define IDSP_ADAPTIVE_CLASSES_OF_WIDE_SET(Set) IDSP_ADAPTIVE_CLASSES_OF_SET(Set, IDSP_ADAPTIVE_CLASS)
IDSP_EACH_ADAPTIVE_SET(IDSP_ADAPTIVE_CLASSES_OF_WIDE_SET)
#undef IDSP_ADAPTIVE_CLASSES_OF_WIDE_SET
#undef IDSP_ADAPTIVE_CLASS

#endif  // IDSP_CORE_CLASS_LIST_H
