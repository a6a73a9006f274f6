// Field-separating planar converters: in every plane the even source lines
// (the top field) come first and the odd ones (the bottom field) follow.
#ifndef IDSP_PLANAR_PLANAR_FIELDS_H
#define IDSP_PLANAR_PLANAR_FIELDS_H

#include "planar/planar_converter.h"

// Output planes Y, V, U.
class CYv12FieldsConverter
    : public idsp::PlanarConverter<&idsp::SeparatePlanarFields, idsp::kScalarPlaneKernels,
                                   idsp::kFormatYv12Fields> {};
// Output planes Y, U, V.
class CIyuvFieldsConverter : public idsp::UvSwapped<CYv12FieldsConverter, idsp::kFormatLyuv> {};

class CYv12FieldsConverterMmx
    : public idsp::PlanarConverter<&idsp::SeparatePlanarFields, idsp::kMmxPlaneKernels,
                                   idsp::kFormatYv12Fields> {};
class CIyuvFieldsConverterMmx : public idsp::UvSwapped<CYv12FieldsConverterMmx, idsp::kFormatLyuv> {
};

#endif  // IDSP_PLANAR_PLANAR_FIELDS_H
