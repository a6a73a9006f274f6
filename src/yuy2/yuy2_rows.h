// The frame conversions behind the YUY2 classes, one per instruction set. All
// write exactly width pixels on each of the frame's lines, and take the
// brightness offset exactly: clamp(Y + lumaOffset, 0, 255) on every luma
// sample; chroma is never changed by it.
#ifndef IDSP_YUY2_YUY2_ROWS_H
#define IDSP_YUY2_YUY2_ROWS_H

#include <stdint.h>

#include "yuy2/yuy2_section.h"

namespace idsp {

// Chroma rows repeated: every line packed with the row the siting rule gives.
void PackYuy2Frame(const Yuy2Frame& frame, int32_t lumaOffset, bool interlaced);
// MMX: blocks of 16 pixels. SSE2 and AVX2: the same arithmetic on blocks of
// 16 and 32 pixels.
void PackYuy2FrameMmx(const Yuy2Frame& frame, int32_t lumaOffset, bool interlaced);
void PackYuy2FrameSse2(const Yuy2Frame& frame, int32_t lumaOffset, bool interlaced);
void PackYuy2FrameAvx2(const Yuy2Frame& frame, int32_t lumaOffset, bool interlaced);

// Deinterlaced. Scalar: each source sample brightened, then blended as
// (p + 2m + q + 2) >> 2. SSE: blocks of 16 pixels blended by nested rounding
// byte averages avg(avg(p, m), avg(m, q)), the blend then brightened. SSE2 and
// AVX2: the SSE arithmetic on blocks of 16 and 32 pixels.
void DeinterlaceYuy2Frame(const Yuy2Frame& frame, int32_t lumaOffset);
void DeinterlaceYuy2FrameSse(const Yuy2Frame& frame, int32_t lumaOffset);
void DeinterlaceYuy2FrameSse2(const Yuy2Frame& frame, int32_t lumaOffset);
void DeinterlaceYuy2FrameAvx2(const Yuy2Frame& frame, int32_t lumaOffset);

}  // namespace idsp

#endif  // IDSP_YUY2_YUY2_ROWS_H
