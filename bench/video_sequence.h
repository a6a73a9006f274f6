// The synthetic interlaced video the adaptive deinterlacers are timed on:
// what they cost depends on how much of the picture moves, which neither a
// still frame nor unrelated random frames show.
#ifndef IDSP_BENCH_VIDEO_SEQUENCE_H
#define IDSP_BENCH_VIDEO_SEQUENCE_H

#include <stddef.h>
#include <stdint.h>

#include "bench_frames.h"

namespace idsp_bench {

// Frame t of the sequence, deterministic: a still textured background
// (gradients, stripes, fine horizontal lines, blocky detail and soft rings)
// with five objects of their own texture moving across it at different
// speeds and directions (together about a sixth of the picture, wrapping
// round at the edges). Each frame's top field is the picture at instant 2t and
// its bottom field the picture at 2t + 1, as a camera writing top field first
// takes them; the 4:2:0 chroma rows alternate between the fields as the luma
// rows do. Writes planes Y, U, V packed at a pitch of width (even sizes) into
// frame, width x height x 3 / 2 bytes.
void RenderVideoFrame(FrameSize size, size_t t, uint8_t* frame);

}  // namespace idsp_bench

#endif  // IDSP_BENCH_VIDEO_SEQUENCE_H
