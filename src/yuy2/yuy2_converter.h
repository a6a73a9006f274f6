// YUY2 converters: a 4:2:0 or 4:2:2 frame packed into one plane of Y0 U Y1 V
// pixel pairs, plain (4:2:0 chroma rows repeated) and deinterlacing (a
// vertical 1-2-1 blend of every interior line). Each class runs one of the two walks with
// the kernels of its instruction set.
#ifndef IDSP_YUY2_YUY2_CONVERTER_H
#define IDSP_YUY2_YUY2_CONVERTER_H

#include "core/converter_templates.h"
#include "yuy2/yuy2_rows.h"

namespace idsp {

inline constexpr OutputLayout kYuy2Layout{DestinationLayout::kPacked, false, 2};

template <const Yuy2Kernels& kKernels>
using Yuy2Converter = WalkConverter<&PackYuy2Frame, kKernels, kYuy2Layout, kFormatYuy2>;
template <const Yuy2Kernels& kKernels>
using Yuy2DeintConverter =
    WalkConverter<&DeinterlaceYuy2Frame, kKernels, kYuy2Layout, kClassYuy2Deint>;

}  // namespace idsp

class CYuy2Converter : public idsp::Yuy2Converter<idsp::kScalarYuy2Pack> {};
class CYuy2ConverterMmx : public idsp::Yuy2Converter<idsp::kMmxYuy2Pack> {};
class CYuy2DeintConverter : public idsp::Yuy2DeintConverter<idsp::kScalarYuy2Deint> {};
class CYuy2DeintConverterSse : public idsp::Yuy2DeintConverter<idsp::kSseYuy2Deint> {};

#endif  // IDSP_YUY2_YUY2_CONVERTER_H
