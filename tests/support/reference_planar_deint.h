// Reference models and destination extent of the deinterlacing planar
// converters, one model per blend variant.
#ifndef IDSP_TESTS_REFERENCE_PLANAR_DEINT_H
#define IDSP_TESTS_REFERENCE_PLANAR_DEINT_H

#include "frames.h"
#include "reference_planar.h"

namespace idsp_test {

enum class BlendVariant {
  kScalar,  // (bright(p) + 2 bright(m) + bright(q) + 2) >> 2
  kMmx,     // bright((p >> 2) + (q >> 2) + (min(m + 1, 255) >> 1))
};

// One blended sample from the samples above (p), at (m) and below (q).
uint8_t ModelBlend(uint8_t p, uint8_t m, uint8_t q, int32_t lumaOffset, BlendVariant variant);

// Every plane filtered: first and last line brightened copies, every other
// line blended with its neighbours; chroma without the offset.
void ModelPlanarDeint(uint8_t* dst, const FrameCase& frame, const SourceFrame& source,
                      ChromaOrder order, BlendVariant variant);
void ModelYv12Deint(uint8_t* dst, const FrameCase& frame, const SourceFrame& source);
void ModelYv12DeintMmx(uint8_t* dst, const FrameCase& frame, const SourceFrame& source);
void ModelIyuvDeint(uint8_t* dst, const FrameCase& frame, const SourceFrame& source);
void ModelIyuvDeintMmx(uint8_t* dst, const FrameCase& frame, const SourceFrame& source);

// Extent of the deinterlacing layout: luma, then two chroma planes of
// (height >> 1) rows, the second (height >> 1) chroma pitches after the first.
DestinationExtent PlanarDeintExtent(const FrameCase& frame);

}  // namespace idsp_test

#endif  // IDSP_TESTS_REFERENCE_PLANAR_DEINT_H
