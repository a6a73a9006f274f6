// Reference models and destination extent of the YUY2 converters.
#ifndef IDSP_TESTS_REFERENCE_YUY2_H
#define IDSP_TESTS_REFERENCE_YUY2_H

#include "frames.h"

namespace idsp_test {

// Chroma rows repeated: line y packs luma line y with the chroma row the
// siting rule gives it (4:2:2: row y), pixel x taking chroma sample x >> 1;
// an odd width ends with the luma and U byte of the last pixel.
void ModelYuy2(uint8_t* dst, const FrameCase& frame, const SourceFrame& source);

// Deinterlaced: the first and last line copied, every other line the blend of
// itself and its two neighbours; line y takes chroma row y >> 1, blended with
// the rows around it when both exist, or in a 4:2:2 frame row y, blended as
// the line's luma is (without the brightness). Scalar arithmetic: samples brightened,
// then (p + 2m + q + 2) >> 2. SSE arithmetic: rounding averages
// avg(avg(p, m), avg(m, q)), then brightened.
void ModelYuy2DeintScalar(uint8_t* dst, const FrameCase& frame, const SourceFrame& source);
void ModelYuy2DeintSse(uint8_t* dst, const FrameCase& frame, const SourceFrame& source);

// |height| lines of 2 * width bytes, 2 * dstStride bytes apart (upward when
// dstStride is negative).
DestinationExtent Yuy2Extent(const FrameCase& frame);

}  // namespace idsp_test

#endif  // IDSP_TESTS_REFERENCE_YUY2_H
