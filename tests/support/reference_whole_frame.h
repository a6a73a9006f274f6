// The whole output frame of the image API, built from Process and the rules
// that complete what Process leaves at odd sizes: the reference the image
// API is checked against.
#ifndef IDSP_TESTS_REFERENCE_WHOLE_FRAME_H
#define IDSP_TESTS_REFERENCE_WHOLE_FRAME_H

#include <stdint.h>

#include <vector>

#include "core/formats.h"
#include "idsp/idsp_c.h"

namespace idsp_test {

// The lines of one plane, top to bottom, without padding.
using PlaneBytes = std::vector<uint8_t>;

struct LineShape {
  int32_t rowBytes;
  int32_t rows;
};

// The planes of an output of width x height, in the format's order: planar
// Y and two chroma planes of (width + 1) / 2 x (height + 1) / 2; packed one
// plane of whole pixels (YUY2: whole pixel pairs).
std::vector<LineShape> OutputLines(const idsp::FormatDescriptor& output, int32_t width,
                                   int32_t height);

// The frame Process writes for src (repacked into the layout Process takes),
// completed: planar chroma that Process leaves from the source, unblended;
// field-separated planes as their two fields, then the source rows they do
// not cover, and the luma line left over at an odd height as Process writes
// a frame of two copies of it; at an odd width the last YUY2 pair's Y1 as its
// Y0 and its V as Process writes for the last column with U and V exchanged;
// the fourth byte of RGB32 as 0.
std::vector<PlaneBytes> WholeFrameByProcess(idsp_converter* converter,
                                            const idsp::FormatDescriptor& output,
                                            bool separatesFields, const idsp_const_image& src,
                                            int32_t width, int32_t height,
                                            const idsp_params& params);

}  // namespace idsp_test

#endif  // IDSP_TESTS_REFERENCE_WHOLE_FRAME_H
