// Planar copy converters: luma line for line with brightness, chroma copied.
#ifndef IDSP_PLANAR_PLANAR_COPY_H
#define IDSP_PLANAR_PLANAR_COPY_H

#include "planar/planar_converter.h"

// Output planes Y, V, U.
class CYv12Converter : public idsp::PlanarConverter<&idsp::CopyPlanarFrame,
                                                    idsp::kScalarPlaneKernels, idsp::kFormatYv12> {
};
// Output planes Y, U, V.
class CIyuvConverter : public idsp::UvSwapped<CYv12Converter, idsp::kFormatIyuv> {};

class CYv12ConverterMmx : public idsp::PlanarConverter<&idsp::CopyPlanarFrame,
                                                       idsp::kMmxPlaneKernels, idsp::kFormatYv12> {
};
class CIyuvConverterMmx : public idsp::UvSwapped<CYv12ConverterMmx, idsp::kFormatIyuv> {};

#endif  // IDSP_PLANAR_PLANAR_COPY_H
