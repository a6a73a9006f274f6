// Reference models and destination extents of the planar converters.
#ifndef IDSP_TESTS_REFERENCE_PLANAR_H
#define IDSP_TESTS_REFERENCE_PLANAR_H

#include "frames.h"

namespace idsp_test {

enum class ChromaOrder { kYv12, kIyuv };  // plane after luma: V, or U

// Planar copy: luma brightened, (height >> 1) rows of (width >> 1) chroma.
void ModelPlanarCopy(uint8_t* dst, const FrameCase& frame, const SourceFrame& source,
                     ChromaOrder order);
void ModelYv12Copy(uint8_t* dst, const FrameCase& frame, const SourceFrame& source);
void ModelIyuvCopy(uint8_t* dst, const FrameCase& frame, const SourceFrame& source);

// Extent of the copy layout: luma, then two chroma planes of (height >> 1)
// rows, the second a quarter of the luma bytes after the first.
DestinationExtent PlanarCopyExtent(const FrameCase& frame);

}  // namespace idsp_test

#endif  // IDSP_TESTS_REFERENCE_PLANAR_H
