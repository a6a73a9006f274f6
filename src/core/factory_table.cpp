#include "core/factory_table.h"

#include "core/class_list.h"

namespace idsp {
namespace {

constexpr ConverterKind kPlain = ConverterKind::kPlain;
constexpr ConverterKind kDeint = ConverterKind::kDeinterlacing;
constexpr ConverterKind kAdaptive = ConverterKind::kAdaptive;

constexpr Construction kRoot = nullptr;
template <class Widened>
constexpr Construction kWidens = &ConstructConverter<Widened>;

// The rows of the root classes, as R(Out, Kind, Set, bit) for each class
// C<Out><Kind>Converter<Set> (core/class_list.h says the rule): the
// scalar and MMX classes of the planar outputs and YUY2, YUY2's
// deinterlacing from SSE, and of every RGB layout its MMX class, its SSE
// deinterlacing class and, where it has them, its own scalar classes.
#define IDSP_RGB_ROOT_ROWS(Layout, R) R(Layout, , Mmx, kIsaMmx) R(Layout, Deint, Sse, kIsaSse)
#define IDSP_RGB_SCALAR_ROWS(Layout, R) R(Layout, , , kIsaNone) R(Layout, Deint, , kIsaNone)
#define IDSP_ROOT_ROWS(R)                                                                   \
  R(Yv12, , , kIsaNone) R(Yv12, , Mmx, kIsaMmx) R(Iyuv, , , kIsaNone) R(Iyuv, , Mmx, kIsaMmx) \
  R(Yv12, Fields, , kIsaNone) R(Yv12, Fields, Mmx, kIsaMmx)                                 \
  R(Iyuv, Fields, , kIsaNone) R(Iyuv, Fields, Mmx, kIsaMmx)                                 \
  R(Yv12, Deint, , kIsaNone) R(Yv12, Deint, Mmx, kIsaMmx)                                   \
  R(Iyuv, Deint, , kIsaNone) R(Iyuv, Deint, Mmx, kIsaMmx)                                   \
  R(Yuy2, , , kIsaNone) R(Yuy2, , Mmx, kIsaMmx)                                             \
  R(Yuy2, Deint, , kIsaNone) R(Yuy2, Deint, Sse, kIsaSse)                                   \
  IDSP_RGB_LAYOUTS(IDSP_RGB_ROOT_ROWS, R) IDSP_RGB_LAYOUTS_WITH_OWN_SCALAR(IDSP_RGB_SCALAR_ROWS, R)

#define IDSP_ROOT_ROW(Out, Kind, Set, bit)                                             \
  {IDSP_CONVERTER_CLASS(C##Out##Kind##Converter##Set), &k##Out##Output, IDSP_KIND_##Kind, \
   bit, kRoot},
#define IDSP_WIDE_ROW(Out, Kind, Set, Widen, RootSet, Table, TableType)              \
  {IDSP_CONVERTER_CLASS(C##Out##Kind##Converter##Set), &k##Out##Output, IDSP_KIND_##Kind, \
   kIsa##Set, kWidens<C##Out##Kind##Converter##RootSet>},
#define IDSP_ADAPTIVE_ROW(Out, Set, Kernel) \
  {IDSP_CONVERTER_CLASS(C##Out##AdaptiveConverter##Set), &k##Out##Output, kAdaptive, kIsa##Set, kRoot},
#define IDSP_ADAPTIVE_ROWS_OF_SET(Set) IDSP_ADAPTIVE_CLASSES_OF_SET(Set, IDSP_ADAPTIVE_ROW)
#define IDSP_SCALAR_ADAPTIVE_ROW(Out, Set, Kernel) \
  {IDSP_CONVERTER_CLASS(C##Out##AdaptiveConverter), &k##Out##Output, kAdaptive, kIsaNone, kRoot},

constexpr FactoryRow kFactoryRows[] = {
    IDSP_ROOT_ROWS(IDSP_ROOT_ROW)
    // The scalar classes of the 32- and 24-bit layouts are one class each,
    // CRgbConverter and CRgbDeintConverter, made for either output.
    {IDSP_CONVERTER_CLASS_WITH(CRgbConverter, kRgb32Output, kFormatRgb32), &kRgb32Output, kPlain,
     kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS_WITH(CRgbConverter, kRgb24Output, kFormatRgb24), &kRgb24Output, kPlain,
     kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS_WITH(CRgbDeintConverter, kRgb32Output, kClassRgb32Deint), &kRgb32Output,
     kDeint, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS_WITH(CRgbDeintConverter, kRgb24Output, kClassRgb24Deint), &kRgb24Output,
     kDeint, kIsaNone, kRoot},
    IDSP_EACH_WIDE_CLASS(IDSP_WIDE_ROW)
    // The adaptive classes hold the plain converter of their output that the
    // same ceiling gets, so a class's bytes depend on the ceiling it was made
    // under: each is a root, compared with its kernel's scalar twin followed
    // by its plain converter (tests/adaptive_converter_test.cpp).
    IDSP_ADAPTIVE_CLASSES(IDSP_SCALAR_ADAPTIVE_ROW, , DeinterlaceFieldBandScalar)
    IDSP_EACH_ADAPTIVE_SET(IDSP_ADAPTIVE_ROWS_OF_SET)
};

}  // namespace

FactoryRowList FactoryRows() {
  return {kFactoryRows, sizeof kFactoryRows / sizeof kFactoryRows[0]};
}

const FactoryRow* ChooseRow(const FormatDescriptor& output, ConverterKind kind,
                            uint32_t usableIsa) {
  const FactoryRow* chosen = nullptr;
  for (const FactoryRow& row : FactoryRows()) {
    if (row.output != &output || row.kind != kind || (row.requiredIsa & ~usableIsa) != 0) continue;
    if (chosen == nullptr || IsaRank(row.requiredIsa) > IsaRank(chosen->requiredIsa)) {
      chosen = &row;
    }
  }
  return chosen;
}

const FactoryRow* WidenedRow(const FactoryRow& row) {
  if (row.widens == nullptr) return nullptr;
  for (const FactoryRow& other : FactoryRows()) {
    if (other.converter.construct == row.widens) return &other;
  }
  return nullptr;
}

}  // namespace idsp
