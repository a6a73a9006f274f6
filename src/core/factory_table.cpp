#include "core/factory_table.h"

#include "planar/planar_copy.h"
#include "planar/planar_deint.h"
#include "planar/planar_fields.h"
#include "rgb/rgb_converter.h"
#include "rgb/rgb_converter_mmx.h"
#include "rgb/rgb_wide.h"
#include "yuy2/yuy2_converter.h"
#include "rgb/rgb_deint.h"
#include "rgb/rgb_deint_sse.h"

namespace idsp {
namespace {

constexpr Choice kIyuvCopy = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CIyuvConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CIyuvConverterSse2)},
    {kIsaMmx, IDSP_CONVERTER_CLASS(CIyuvConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CIyuvConverter)},
}};

constexpr Choice kYv12Copy = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CYv12ConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CYv12ConverterSse2)},
    {kIsaMmx, IDSP_CONVERTER_CLASS(CYv12ConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CYv12Converter)},
}};

constexpr Choice kIyuvDeint = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CIyuvDeintConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CIyuvDeintConverterSse2)},
    {kIsaMmx, IDSP_CONVERTER_CLASS(CIyuvDeintConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CIyuvDeintConverter)},
}};

constexpr Choice kYv12Deint = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CYv12DeintConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CYv12DeintConverterSse2)},
    {kIsaMmx, IDSP_CONVERTER_CLASS(CYv12DeintConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CYv12DeintConverter)},
}};

constexpr Choice kIyuvFields = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CIyuvFieldsConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CIyuvFieldsConverterSse2)},
    {kIsaMmx, IDSP_CONVERTER_CLASS(CIyuvFieldsConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CIyuvFieldsConverter)},
}};

constexpr Choice kYv12Fields = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CYv12FieldsConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CYv12FieldsConverterSse2)},
    {kIsaMmx, IDSP_CONVERTER_CLASS(CYv12FieldsConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CYv12FieldsConverter)},
}};

constexpr Choice kRgb565 = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CRgb565ConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CRgb565ConverterSse2)},
    {kIsaMmx, IDSP_CONVERTER_CLASS(CRgb565ConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CRgb565Converter)},
}};

constexpr Choice kRgb555 = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CRgb555ConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CRgb555ConverterSse2)},
    {kIsaMmx, IDSP_CONVERTER_CLASS(CRgb555ConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CRgb555Converter)},
}};

constexpr Choice kRgb24 = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CRgb24ConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CRgb24ConverterSse2)},
    {kIsaMmx, IDSP_CONVERTER_CLASS(CRgb24ConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS_WITH(CRgbConverter, kFormatRgb24, 24)},
}};

constexpr Choice kRgb32 = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CRgb32ConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CRgb32ConverterSse2)},
    {kIsaMmx, IDSP_CONVERTER_CLASS(CRgb32ConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS_WITH(CRgbConverter, kFormatRgb32, 32)},
}};

constexpr Choice kYuy2Pack = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CYuy2ConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CYuy2ConverterSse2)},
    {kIsaMmx, IDSP_CONVERTER_CLASS(CYuy2ConverterMmx)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CYuy2Converter)},
}};

constexpr Choice kYuy2Deint = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CYuy2DeintConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CYuy2DeintConverterSse2)},
    {kIsaSse, IDSP_CONVERTER_CLASS(CYuy2DeintConverterSse)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CYuy2DeintConverter)},
}};

constexpr Choice kRgb565Deint = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CRgb565DeintConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CRgb565DeintConverterSse2)},
    {kIsaSse, IDSP_CONVERTER_CLASS(CRgb565DeintConverterSse)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CRgb565DeintConverter)},
}};

constexpr Choice kRgb555Deint = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CRgb555DeintConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CRgb555DeintConverterSse2)},
    {kIsaSse, IDSP_CONVERTER_CLASS(CRgb555DeintConverterSse)},
    {kIsaNone, IDSP_CONVERTER_CLASS(CRgb555DeintConverter)},
}};

constexpr Choice kRgb24Deint = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CRgb24DeintConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CRgb24DeintConverterSse2)},
    {kIsaSse, IDSP_CONVERTER_CLASS(CRgb24DeintConverterSse)},
    {kIsaNone, IDSP_CONVERTER_CLASS_WITH(CRgbDeintConverter, kClassRgb24Deint, 24)},
}};

constexpr Choice kRgb32Deint = {{
    {kIsaAvx2, IDSP_CONVERTER_CLASS(CRgb32DeintConverterAvx2)},
    {kIsaSse2, IDSP_CONVERTER_CLASS(CRgb32DeintConverterSse2)},
    {kIsaSse, IDSP_CONVERTER_CLASS(CRgb32DeintConverterSse)},
    {kIsaNone, IDSP_CONVERTER_CLASS_WITH(CRgbDeintConverter, kClassRgb32Deint, 32)},
}};

// The field-separating formats do not look at the mode.
constexpr FormatRow kFormatRows[] = {
    {kFormatI420, kIyuvCopy, kIyuvDeint},
    {kFormatIyuv, kIyuvCopy, kIyuvDeint},
    {kFormatYv12, kYv12Copy, kYv12Deint},
    {kFormatL420, kIyuvFields, kIyuvFields},
    {kFormatLyuv, kIyuvFields, kIyuvFields},
    {kFormatYv12Fields, kYv12Fields, kYv12Fields},
    {kFormatRgb565, kRgb565, kRgb565Deint},
    {kFormatRgb555, kRgb555, kRgb555Deint},
    {kFormatRgb24, kRgb24, kRgb24Deint},
    {kFormatRgb32, kRgb32, kRgb32Deint},
    {kFormatYuy2, kYuy2Pack, kYuy2Deint},
};

}  // namespace

FormatTable FormatRows() { return {kFormatRows, sizeof kFormatRows / sizeof kFormatRows[0]}; }

}  // namespace idsp
