#include "core/factory_table.h"

#include "planar/planar_copy.h"
#include "rgb/rgb_converter.h"
#include "rgb/rgb_converter_mmx.h"
#include "rgb/rgb_deint.h"
#include "rgb/rgb_deint_sse.h"

namespace idsp {
namespace {

constexpr Choice kIyuvCopy = {{
    {kIsaMmx, IDSP_CONVERTER_CLASS(CIyuvConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CIyuvConverter)},
}};

constexpr Choice kYv12Copy = {{
    {kIsaMmx, IDSP_CONVERTER_CLASS(CYv12ConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CYv12Converter)},
}};

constexpr Choice kRgb565 = {{
    {kIsaMmx, IDSP_CONVERTER_CLASS(CRgb565ConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CRgb565Converter)},
}};

constexpr Choice kRgb555 = {{
    {kIsaMmx, IDSP_CONVERTER_CLASS(CRgb555ConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CRgb555Converter)},
}};

constexpr Choice kRgb24 = {{
    {kIsaMmx, IDSP_CONVERTER_CLASS(CRgb24ConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS_WITH(CRgbConverter, kFormatRgb24, 24)},
}};

constexpr Choice kRgb32 = {{
    {kIsaMmx, IDSP_CONVERTER_CLASS(CRgb32ConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS_WITH(CRgbConverter, kFormatRgb32, 32)},
}};

constexpr Choice kRgb565Deint = {{
    {kIsaSse, IDSP_CONVERTER_CLASS(CRgb565DeintConverterSse)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CRgb565DeintConverter)},
}};

constexpr Choice kRgb555Deint = {{
    {kIsaSse, IDSP_CONVERTER_CLASS(CRgb555DeintConverterSse)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CRgb555DeintConverter)},
}};

constexpr Choice kRgb24Deint = {{
    {kIsaSse, IDSP_CONVERTER_CLASS(CRgb24DeintConverterSse)},
    {kIsaNone, IDSP_CONVERTER_CLASS_WITH(CRgbDeintConverter, kClassRgb24Deint, 24)},
}};

constexpr Choice kRgb32Deint = {{
    {kIsaSse, IDSP_CONVERTER_CLASS(CRgb32DeintConverterSse)},
    {kIsaNone, IDSP_CONVERTER_CLASS_WITH(CRgbDeintConverter, kClassRgb32Deint, 32)},
}};

constexpr FormatRow kFormatRows[] = {
    {kFormatI420, kIyuvCopy, kNotServed},
    {kFormatIyuv, kIyuvCopy, kNotServed},
    {kFormatYv12, kYv12Copy, kNotServed},
    {kFormatRgb565, kRgb565, kRgb565Deint},
    {kFormatRgb555, kRgb555, kRgb555Deint},
    {kFormatRgb24, kRgb24, kRgb24Deint},
    {kFormatRgb32, kRgb32, kRgb32Deint},
};

}  // namespace

FormatTable FormatRows() { return {kFormatRows, sizeof kFormatRows / sizeof kFormatRows[0]}; }

}  // namespace idsp
