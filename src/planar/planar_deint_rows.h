// The vertical 1-2-1 plane filter of the deinterlacing converters, scalar and
// MMX. A plane's first and last lines are copied (brightened), every line with
// a neighbour above and below inside the plane is blended with them; a plane
// of 1 or 2 lines is thus only copied, and nothing outside it is touched.
#ifndef IDSP_PLANAR_PLANAR_DEINT_ROWS_H
#define IDSP_PLANAR_PLANAR_DEINT_ROWS_H

#include <stdint.h>

#include "planar/planar_rows.h"

namespace idsp {

// Scalar: exactly width samples per line. A blended sample is
// (bright(p) + 2 bright(m) + bright(q) + 2) >> 2, with the offset applied to
// each of the three lines before the blend.
void DeinterlacePlane(const PlaneRun& plane, int32_t lumaOffset);

// MMX: 8-byte blocks, the last partial block staged. A blended sample is
// (p >> 2) + (q >> 2) + (min(m + 1, 255) >> 1), each term truncated, then
// brightened once: 255 lines blend to 253.
void DeinterlacePlaneMmx(const PlaneRun& plane, int32_t lumaOffset);
// SSE2 and AVX2: the MMX blend on 16- and 32-byte blocks, byte for byte.
void DeinterlacePlaneSse2(const PlaneRun& plane, int32_t lumaOffset);
void DeinterlacePlaneAvx2(const PlaneRun& plane, int32_t lumaOffset);

// The interior lines of a plane, run.lines of them starting at run.src: each
// is blended with the source lines one pitch above and below it.
void BlendInteriorLines(const PlaneRun& run, int32_t lumaOffset);
void BlendInteriorLinesMmx(const PlaneRun& run, int32_t lumaOffset);
void BlendInteriorLinesSse2(const PlaneRun& run, int32_t lumaOffset);
void BlendInteriorLinesAvx2(const PlaneRun& run, int32_t lumaOffset);

}  // namespace idsp

#endif  // IDSP_PLANAR_PLANAR_DEINT_ROWS_H
