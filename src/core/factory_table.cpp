#include "core/factory_table.h"

#include "planar/planar_copy.h"
#include "rgb/rgb_converter.h"
#include "rgb/rgb_converter_mmx.h"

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

constexpr FormatRow kFormatRows[] = {
    {kFormatI420, kIyuvCopy, kNotServed},
    {kFormatIyuv, kIyuvCopy, kNotServed},
    {kFormatYv12, kYv12Copy, kNotServed},
    {kFormatRgb565, kRgb565, kNotServed},
    {kFormatRgb555, kRgb555, kNotServed},
    {kFormatRgb24, kRgb24, kNotServed},
    {kFormatRgb32, kRgb32, kNotServed},
};

}  // namespace

FormatTable FormatRows() { return {kFormatRows, sizeof kFormatRows / sizeof kFormatRows[0]}; }

}  // namespace idsp
