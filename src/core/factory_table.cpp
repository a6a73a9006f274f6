#include "core/factory_table.h"

#include "planar/planar_copy.h"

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

constexpr FormatRow kFormatRows[] = {
    {kFormatI420, kIyuvCopy, kNotServed},
    {kFormatIyuv, kIyuvCopy, kNotServed},
    {kFormatYv12, kYv12Copy, kNotServed},
};

}  // namespace

FormatTable FormatRows() { return {kFormatRows, sizeof kFormatRows / sizeof kFormatRows[0]}; }

}  // namespace idsp
