// The walk of the plain RGB converters, shared by the scalar and the SIMD
// loops: the frame in pairs of lines, each line with the chroma row that
// serves it. Exact extent: only the frame's own lines are visited, and an odd
// height ends with its last line alone.
#ifndef IDSP_RGB_RGB_FRAME_H
#define IDSP_RGB_RGB_FRAME_H

#include <stddef.h>
#include <stdint.h>

#include "core/chroma_siting.h"
#include "core/frame.h"
#include "rgb/rgb_pixel.h"

namespace idsp {

// Static helpers: every file keeps its own copy, built with its own flags.

// Pixels of a line converted together.
constexpr int32_t kRgbRunPixels = 16;

// The frame of a converter whose pixels take bytesPerPixel bytes, as
// ConvertFrame gets it.
static inline Frame DescribeRgbFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                     const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                     int32_t width, int32_t height, int32_t bytesPerPixel,
                                     const ProcParams* params) {
  const OutputLayout layout{DestinationLayout::kPacked, false, bytesPerPixel};
  return DescribeFrame(layout, dst, dstStride, srcY, srcU, srcV, srcStride, width, height, params);
}

// The source rows a line pair reads first: luma of its two lines (the upper
// one twice when it is alone), the U and V rows of its upper line.
struct RgbSourceRows {
  const uint8_t* luma[2];
  const uint8_t* chroma[2];
};

// Two output lines converted together: the upper line, and the lower one
// unless the upper line is the last of an odd height.
struct RgbLinePair {
  const uint8_t* yUpper;
  const uint8_t* yLower;  // null when there is no lower line
  const uint8_t* uUpper;
  const uint8_t* vUpper;
  const uint8_t* uLower;  // the upper rows again where both lines share them
  const uint8_t* vLower;
  uint8_t* out0;
  uint8_t* out1;  // null when there is no lower line
  // The source rows of the next pair (luma of both lines, then its first U
  // and V rows), for kernels that hint the processor at them; the pair's own
  // rows where it is the last.
  RgbSourceRows next;
};

static inline bool HasLower(const RgbLinePair& pair) { return pair.yLower != nullptr; }

// Whether both lines take the same chroma rows (progressive 4:2:0, a line
// alone), so that one set of chroma terms serves the pair.
static inline bool SharesChroma(const RgbLinePair& pair) {
  return pair.uLower == pair.uUpper && pair.vLower == pair.vUpper;
}

// The chroma row that serves line: a row per line pair of 4:2:0 (field-wise
// where the frame is interlaced), a row of its own at the finer sitings.
static inline int32_t RgbChromaRowOf(const Frame& frame, int32_t line) {
  if (frame.siting != ChromaSiting::k420) return line;
  return ChromaRowOf(line, frame.height, frame.interlaced);
}

// The source rows of the pair from line, which lies in the frame.
static inline RgbSourceRows SourceRowsOf(const Frame& frame, int32_t line) {
  const int32_t row = RgbChromaRowOf(frame, line);
  return {{LineOf(frame.y, line), LineOf(frame.y, line + 1 < frame.height ? line + 1 : line)},
          {LineOf(frame.u, row), LineOf(frame.v, row)}};
}

// Calls convert(pair) for every line pair of the frame, top to bottom.
template <class ConvertPair>
void ForEachLinePair(const Frame& frame, ConvertPair convert) {
  for (int32_t line = 0; line < frame.height; line += 2) {
    const bool hasLower = line + 1 < frame.height;
    const int32_t upperRow = RgbChromaRowOf(frame, line);
    const int32_t lowerRow = hasLower ? RgbChromaRowOf(frame, line + 1) : upperRow;
    const RgbLinePair pair{
        LineOf(frame.y, line),     hasLower ? LineOf(frame.y, line + 1) : nullptr,
        LineOf(frame.u, upperRow), LineOf(frame.v, upperRow),
        LineOf(frame.u, lowerRow), LineOf(frame.v, lowerRow),
        LineOf(frame.luma, line),  hasLower ? LineOf(frame.luma, line + 1) : nullptr,
        SourceRowsOf(frame, line + 2 < frame.height ? line + 2 : line)};
    convert(pair);
  }
}

}  // namespace idsp

#endif  // IDSP_RGB_RGB_FRAME_H
