#include "core/factory_table.h"

#include "planar/planar_copy.h"
#include "planar/planar_deint.h"
#include "planar/planar_fields.h"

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

constexpr Choice kIyuvDeint = {{
    {kIsaMmx, IDSP_CONVERTER_CLASS(CIyuvDeintConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CIyuvDeintConverter)},
}};

constexpr Choice kYv12Deint = {{
    {kIsaMmx, IDSP_CONVERTER_CLASS(CYv12DeintConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CYv12DeintConverter)},
}};

constexpr Choice kIyuvFields = {{
    {kIsaMmx, IDSP_CONVERTER_CLASS(CIyuvFieldsConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CIyuvFieldsConverter)},
}};

constexpr Choice kYv12Fields = {{
    {kIsaMmx, IDSP_CONVERTER_CLASS(CYv12FieldsConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CYv12FieldsConverter)},
}};

// The field-separating formats do not look at the mode.
constexpr FormatRow kFormatRows[] = {
    {kFormatI420, kIyuvCopy, kIyuvDeint},
    {kFormatIyuv, kIyuvCopy, kIyuvDeint},
    {kFormatYv12, kYv12Copy, kYv12Deint},
    {kFormatL420, kIyuvFields, kIyuvFields},
    {kFormatLyuv, kIyuvFields, kIyuvFields},
    {kFormatYv12Fields, kYv12Fields, kYv12Fields},
};

}  // namespace

FormatTable FormatRows() { return {kFormatRows, sizeof kFormatRows / sizeof kFormatRows[0]}; }

}  // namespace idsp
