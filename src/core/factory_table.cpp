#include "core/factory_table.h"

#include "planar/planar_copy.h"
#include "yuy2/yuy2_converter.h"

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

constexpr Choice kYuy2Pack = {{
    {kIsaMmx, IDSP_CONVERTER_CLASS(CYuy2ConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CYuy2Converter)},
}};

constexpr Choice kYuy2Deint = {{
    {kIsaSse, IDSP_CONVERTER_CLASS(CYuy2DeintConverterSse)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CYuy2DeintConverter)},
}};

constexpr FormatRow kFormatRows[] = {
    {kFormatI420, kIyuvCopy, kNotServed},
    {kFormatIyuv, kIyuvCopy, kNotServed},
    {kFormatYv12, kYv12Copy, kNotServed},
    {kFormatYuy2, kYuy2Pack, kYuy2Deint},
};

}  // namespace

FormatTable FormatRows() { return {kFormatRows, sizeof kFormatRows / sizeof kFormatRows[0]}; }

}  // namespace idsp
