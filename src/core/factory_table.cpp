#include "core/factory_table.h"

#include "adaptive/adaptive_converter.h"
#include "planar/planar_copy.h"
#include "planar/planar_deint.h"
#include "planar/planar_fields.h"
#include "rgb/rgb_classes.h"
#include "yuy2/yuy2_converter.h"

namespace idsp {
namespace {

constexpr ConverterKind kPlain = ConverterKind::kPlain;
constexpr ConverterKind kFields = ConverterKind::kFields;
constexpr ConverterKind kDeint = ConverterKind::kDeinterlacing;
constexpr ConverterKind kAdaptive = ConverterKind::kAdaptive;

constexpr Construction kRoot = nullptr;
template <class Widened>
constexpr Construction kWidens = &ConstructConverter<Widened>;

// The SSE2, SSSE3 and AVX2 classes reproduce the MMX class of their output
// and kind, or the SSE class where the deinterlacing starts at SSE.
constexpr FactoryRow kFactoryRows[] = {
    {IDSP_CONVERTER_CLASS(CYv12Converter), &kYv12Output, kPlain, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CYv12ConverterMmx), &kYv12Output, kPlain, kIsaMmx, kRoot},
    {IDSP_CONVERTER_CLASS(CYv12ConverterSse2), &kYv12Output, kPlain, kIsaSse2,
     kWidens<CYv12ConverterMmx>},
    {IDSP_CONVERTER_CLASS(CYv12ConverterAvx2), &kYv12Output, kPlain, kIsaAvx2,
     kWidens<CYv12ConverterMmx>},

    {IDSP_CONVERTER_CLASS(CIyuvConverter), &kIyuvOutput, kPlain, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CIyuvConverterMmx), &kIyuvOutput, kPlain, kIsaMmx, kRoot},
    {IDSP_CONVERTER_CLASS(CIyuvConverterSse2), &kIyuvOutput, kPlain, kIsaSse2,
     kWidens<CIyuvConverterMmx>},
    {IDSP_CONVERTER_CLASS(CIyuvConverterAvx2), &kIyuvOutput, kPlain, kIsaAvx2,
     kWidens<CIyuvConverterMmx>},

    {IDSP_CONVERTER_CLASS(CYv12FieldsConverter), &kYv12Output, kFields, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CYv12FieldsConverterMmx), &kYv12Output, kFields, kIsaMmx, kRoot},
    {IDSP_CONVERTER_CLASS(CYv12FieldsConverterSse2), &kYv12Output, kFields, kIsaSse2,
     kWidens<CYv12FieldsConverterMmx>},
    {IDSP_CONVERTER_CLASS(CYv12FieldsConverterAvx2), &kYv12Output, kFields, kIsaAvx2,
     kWidens<CYv12FieldsConverterMmx>},

    {IDSP_CONVERTER_CLASS(CIyuvFieldsConverter), &kIyuvOutput, kFields, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CIyuvFieldsConverterMmx), &kIyuvOutput, kFields, kIsaMmx, kRoot},
    {IDSP_CONVERTER_CLASS(CIyuvFieldsConverterSse2), &kIyuvOutput, kFields, kIsaSse2,
     kWidens<CIyuvFieldsConverterMmx>},
    {IDSP_CONVERTER_CLASS(CIyuvFieldsConverterAvx2), &kIyuvOutput, kFields, kIsaAvx2,
     kWidens<CIyuvFieldsConverterMmx>},

    {IDSP_CONVERTER_CLASS(CYv12DeintConverter), &kYv12Output, kDeint, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CYv12DeintConverterMmx), &kYv12Output, kDeint, kIsaMmx, kRoot},
    {IDSP_CONVERTER_CLASS(CYv12DeintConverterSse2), &kYv12Output, kDeint, kIsaSse2,
     kWidens<CYv12DeintConverterMmx>},
    {IDSP_CONVERTER_CLASS(CYv12DeintConverterAvx2), &kYv12Output, kDeint, kIsaAvx2,
     kWidens<CYv12DeintConverterMmx>},

    {IDSP_CONVERTER_CLASS(CIyuvDeintConverter), &kIyuvOutput, kDeint, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CIyuvDeintConverterMmx), &kIyuvOutput, kDeint, kIsaMmx, kRoot},
    {IDSP_CONVERTER_CLASS(CIyuvDeintConverterSse2), &kIyuvOutput, kDeint, kIsaSse2,
     kWidens<CIyuvDeintConverterMmx>},
    {IDSP_CONVERTER_CLASS(CIyuvDeintConverterAvx2), &kIyuvOutput, kDeint, kIsaAvx2,
     kWidens<CIyuvDeintConverterMmx>},

    {IDSP_CONVERTER_CLASS(CYuy2Converter), &kYuy2Output, kPlain, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CYuy2ConverterMmx), &kYuy2Output, kPlain, kIsaMmx, kRoot},
    {IDSP_CONVERTER_CLASS(CYuy2ConverterSse2), &kYuy2Output, kPlain, kIsaSse2,
     kWidens<CYuy2ConverterMmx>},
    {IDSP_CONVERTER_CLASS(CYuy2ConverterAvx2), &kYuy2Output, kPlain, kIsaAvx2,
     kWidens<CYuy2ConverterMmx>},

    {IDSP_CONVERTER_CLASS(CYuy2DeintConverter), &kYuy2Output, kDeint, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CYuy2DeintConverterSse), &kYuy2Output, kDeint, kIsaSse, kRoot},
    {IDSP_CONVERTER_CLASS(CYuy2DeintConverterSse2), &kYuy2Output, kDeint, kIsaSse2,
     kWidens<CYuy2DeintConverterSse>},
    {IDSP_CONVERTER_CLASS(CYuy2DeintConverterAvx2), &kYuy2Output, kDeint, kIsaAvx2,
     kWidens<CYuy2DeintConverterSse>},

    {IDSP_CONVERTER_CLASS_WITH(CRgbConverter, kRgb32Output, kFormatRgb32), &kRgb32Output, kPlain, kIsaNone,
     kRoot},
    {IDSP_CONVERTER_CLASS(CRgb32ConverterMmx), &kRgb32Output, kPlain, kIsaMmx, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb32ConverterSse2), &kRgb32Output, kPlain, kIsaSse2,
     kWidens<CRgb32ConverterMmx>},
    {IDSP_CONVERTER_CLASS(CRgb32ConverterAvx2), &kRgb32Output, kPlain, kIsaAvx2,
     kWidens<CRgb32ConverterMmx>},

    {IDSP_CONVERTER_CLASS_WITH(CRgbConverter, kRgb24Output, kFormatRgb24), &kRgb24Output, kPlain, kIsaNone,
     kRoot},
    {IDSP_CONVERTER_CLASS(CRgb24ConverterMmx), &kRgb24Output, kPlain, kIsaMmx, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb24ConverterSse2), &kRgb24Output, kPlain, kIsaSse2,
     kWidens<CRgb24ConverterMmx>},
    {IDSP_CONVERTER_CLASS(CRgb24ConverterSsse3), &kRgb24Output, kPlain, kIsaSsse3,
     kWidens<CRgb24ConverterMmx>},
    {IDSP_CONVERTER_CLASS(CRgb24ConverterAvx2), &kRgb24Output, kPlain, kIsaAvx2,
     kWidens<CRgb24ConverterMmx>},

    {IDSP_CONVERTER_CLASS(CRgb565Converter), &kRgb565Output, kPlain, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb565ConverterMmx), &kRgb565Output, kPlain, kIsaMmx, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb565ConverterSse2), &kRgb565Output, kPlain, kIsaSse2,
     kWidens<CRgb565ConverterMmx>},
    {IDSP_CONVERTER_CLASS(CRgb565ConverterAvx2), &kRgb565Output, kPlain, kIsaAvx2,
     kWidens<CRgb565ConverterMmx>},

    {IDSP_CONVERTER_CLASS(CRgb555Converter), &kRgb555Output, kPlain, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb555ConverterMmx), &kRgb555Output, kPlain, kIsaMmx, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb555ConverterSse2), &kRgb555Output, kPlain, kIsaSse2,
     kWidens<CRgb555ConverterMmx>},
    {IDSP_CONVERTER_CLASS(CRgb555ConverterAvx2), &kRgb555Output, kPlain, kIsaAvx2,
     kWidens<CRgb555ConverterMmx>},

    {IDSP_CONVERTER_CLASS_WITH(CRgbDeintConverter, kRgb32Output, kClassRgb32Deint), &kRgb32Output, kDeint,
     kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb32DeintConverterSse), &kRgb32Output, kDeint, kIsaSse, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb32DeintConverterSse2), &kRgb32Output, kDeint, kIsaSse2,
     kWidens<CRgb32DeintConverterSse>},
    {IDSP_CONVERTER_CLASS(CRgb32DeintConverterAvx2), &kRgb32Output, kDeint, kIsaAvx2,
     kWidens<CRgb32DeintConverterSse>},

    {IDSP_CONVERTER_CLASS_WITH(CRgbDeintConverter, kRgb24Output, kClassRgb24Deint), &kRgb24Output, kDeint,
     kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb24DeintConverterSse), &kRgb24Output, kDeint, kIsaSse, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb24DeintConverterSse2), &kRgb24Output, kDeint, kIsaSse2,
     kWidens<CRgb24DeintConverterSse>},
    {IDSP_CONVERTER_CLASS(CRgb24DeintConverterSsse3), &kRgb24Output, kDeint, kIsaSsse3,
     kWidens<CRgb24DeintConverterSse>},
    {IDSP_CONVERTER_CLASS(CRgb24DeintConverterAvx2), &kRgb24Output, kDeint, kIsaAvx2,
     kWidens<CRgb24DeintConverterSse>},

    {IDSP_CONVERTER_CLASS(CRgb565DeintConverter), &kRgb565Output, kDeint, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb565DeintConverterSse), &kRgb565Output, kDeint, kIsaSse, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb565DeintConverterSse2), &kRgb565Output, kDeint, kIsaSse2,
     kWidens<CRgb565DeintConverterSse>},
    {IDSP_CONVERTER_CLASS(CRgb565DeintConverterAvx2), &kRgb565Output, kDeint, kIsaAvx2,
     kWidens<CRgb565DeintConverterSse>},

    {IDSP_CONVERTER_CLASS(CRgb555DeintConverter), &kRgb555Output, kDeint, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb555DeintConverterSse), &kRgb555Output, kDeint, kIsaSse, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb555DeintConverterSse2), &kRgb555Output, kDeint, kIsaSse2,
     kWidens<CRgb555DeintConverterSse>},
    {IDSP_CONVERTER_CLASS(CRgb555DeintConverterAvx2), &kRgb555Output, kDeint, kIsaAvx2,
     kWidens<CRgb555DeintConverterSse>},

    // The adaptive classes hold the plain converter of their output that the
    // same ceiling gets, so a class's bytes depend on the ceiling it was made
    // under: each is a root, compared with its kernel's scalar twin followed
    // by its plain converter (tests/adaptive_converter_test.cpp).
    {IDSP_CONVERTER_CLASS(CYv12AdaptiveConverter), &kYv12Output, kAdaptive, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CYv12AdaptiveConverterSse2), &kYv12Output, kAdaptive, kIsaSse2, kRoot},
    {IDSP_CONVERTER_CLASS(CYv12AdaptiveConverterAvx2), &kYv12Output, kAdaptive, kIsaAvx2, kRoot},

    {IDSP_CONVERTER_CLASS(CIyuvAdaptiveConverter), &kIyuvOutput, kAdaptive, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CIyuvAdaptiveConverterSse2), &kIyuvOutput, kAdaptive, kIsaSse2, kRoot},
    {IDSP_CONVERTER_CLASS(CIyuvAdaptiveConverterAvx2), &kIyuvOutput, kAdaptive, kIsaAvx2, kRoot},

    {IDSP_CONVERTER_CLASS(CYuy2AdaptiveConverter), &kYuy2Output, kAdaptive, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CYuy2AdaptiveConverterSse2), &kYuy2Output, kAdaptive, kIsaSse2, kRoot},
    {IDSP_CONVERTER_CLASS(CYuy2AdaptiveConverterAvx2), &kYuy2Output, kAdaptive, kIsaAvx2, kRoot},

    {IDSP_CONVERTER_CLASS(CRgb32AdaptiveConverter), &kRgb32Output, kAdaptive, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb32AdaptiveConverterSse2), &kRgb32Output, kAdaptive, kIsaSse2, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb32AdaptiveConverterAvx2), &kRgb32Output, kAdaptive, kIsaAvx2, kRoot},

    {IDSP_CONVERTER_CLASS(CRgb24AdaptiveConverter), &kRgb24Output, kAdaptive, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb24AdaptiveConverterSse2), &kRgb24Output, kAdaptive, kIsaSse2, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb24AdaptiveConverterAvx2), &kRgb24Output, kAdaptive, kIsaAvx2, kRoot},

    {IDSP_CONVERTER_CLASS(CRgb565AdaptiveConverter), &kRgb565Output, kAdaptive, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb565AdaptiveConverterSse2),
     &kRgb565Output, kAdaptive, kIsaSse2, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb565AdaptiveConverterAvx2),
     &kRgb565Output, kAdaptive, kIsaAvx2, kRoot},

    {IDSP_CONVERTER_CLASS(CRgb555AdaptiveConverter), &kRgb555Output, kAdaptive, kIsaNone, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb555AdaptiveConverterSse2),
     &kRgb555Output, kAdaptive, kIsaSse2, kRoot},
    {IDSP_CONVERTER_CLASS(CRgb555AdaptiveConverterAvx2),
     &kRgb555Output, kAdaptive, kIsaAvx2, kRoot},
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
