// Reference models of the deinterlacing RGB converters, written straight from
// the blend and colour formulas, independent of the library's code.
#ifndef IDSP_TESTS_REFERENCE_RGB_DEINT_H
#define IDSP_TESTS_REFERENCE_RGB_DEINT_H

#include <stdint.h>

#include "frames.h"
#include "reference_rgb.h"

namespace idsp_test {

// The scalar converters brighten each source sample, blend exactly
// ((p + 2m + q + 2) / 4) and round the channels; the SIMD ones blend with
// nested rounding byte averages, brighten the blend and floor the channels.
enum class DeintVariant { kScalar, kSimd };

// The whole frame: every interior line blended with its neighbours, the
// first and last lines as they are; the chroma of every line pair blended
// from its row and the rows around it unless the pair is the first or the
// last. width pixels of each of height lines, dstStride pixels apart.
void ModelRgbDeintFrame(uint8_t* dst, const FrameCase& frame, const SourceFrame& source,
                        const idsp::RgbLayout& layout, DeintVariant variant);
// The same at any chroma siting: chroma with a row per line is blended as
// the luma line is.
void ModelRgbDeintFrame(uint8_t* dst, const FrameCase& frame, const ModelSamples& source,
                        const idsp::RgbLayout& layout, DeintVariant variant);

}  // namespace idsp_test

#endif  // IDSP_TESTS_REFERENCE_RGB_DEINT_H
