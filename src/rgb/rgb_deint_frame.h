// The walk of the deinterlacing RGB converters, shared by the scalar and the
// SIMD loops: the frame in pairs of lines, each output line with the source
// lines it is blended from, each pair with the chroma rows it is blended from.
//
// Every interior line is a 1-2-1 blend of itself and its two neighbours; the
// first and the last line are used as they are. 4:2:0 chroma: every line pair
// takes chroma from its own row, blended with the rows above and below unless
// the pair is the first or the last. 4:2:2 and 4:4:4 chroma has a row per
// line, blended as the luma line is. A line or row used as it is names itself as both
// neighbours: the 1-2-1 blend of three equal samples is the sample itself, in
// the exact blend and in the byte-average blend alike, so one formula serves
// every line and no sample outside the frame is ever addressed.
//
// Exact extent: only the frame's own lines and rows are visited; an odd height
// ends with its last line alone.
#ifndef IDSP_RGB_RGB_DEINT_FRAME_H
#define IDSP_RGB_RGB_DEINT_FRAME_H

#include <stddef.h>
#include <stdint.h>

#include "core/chroma_siting.h"
#include "rgb/rgb_frame.h"

namespace idsp {

// Static helpers: every file keeps its own copy, built with its own flags.

// A source line (or chroma row) and the two it is blended with.
struct BlendLines {
  const uint8_t* above;
  const uint8_t* self;
  const uint8_t* below;
};

// Line index of count lines of plane; blended with its
// neighbours only when both lie inside the plane.
static inline BlendLines BlendLinesOf(const SourcePlane& plane, int32_t index, int32_t count) {
  const uint8_t* self = LineOf(plane, index);
  const bool interior = index > 0 && index < count - 1;
  return BlendLines{interior ? self - plane.pitch : self, self,
                    interior ? self + plane.pitch : self};
}

// Two output lines converted together: the upper line, and the lower one
// unless the upper line is the last of an odd height; the chroma of each.
struct RgbDeintPair {
  BlendLines yUpper;
  BlendLines yLower;  // the upper line again when there is no lower line
  BlendLines u;       // of the upper line
  BlendLines v;
  BlendLines uLower;  // of the lower line: u and v again for 4:2:0 chroma
  BlendLines vLower;  // and where there is no lower line
  uint8_t* out0;
  uint8_t* out1;  // null when there is no lower line
  // The source rows the next pair reads and this one does not, for kernels
  // that hint the processor at them: the luma lines below its upper line
  // (its lower line and the one its blend reads below it) and the chroma
  // rows below its own; lines past the frame's last are the last again.
  RgbSourceRows next;
};

static inline bool HasLower(const RgbDeintPair& pair) { return pair.out1 != nullptr; }

// Whether both lines take the same blended chroma (4:2:0, a line alone).
static inline bool SharesChroma(const RgbDeintPair& pair) {
  return pair.uLower.self == pair.u.self && pair.vLower.self == pair.v.self;
}

// The rows the pair after the one from line reads first and the pair from
// line does not; the frame's last line and rows where they lie past it.
static inline RgbSourceRows DeintRowsAheadOf(const Frame& frame, int32_t line, int32_t rows) {
  const int32_t lastLine = frame.height - 1;
  const int32_t lastRow = rows - 1;
  const int32_t belowNext = line + 3 < lastLine ? line + 3 : lastLine;
  const int32_t belowThat = line + 4 < lastLine ? line + 4 : lastLine;
  // A row per line: the first the next pair adds is the luma's.
  const int32_t row = frame.siting != ChromaSiting::k420 ? belowNext
                      : (line >> 1) + 2 < lastRow   ? (line >> 1) + 2
                                                    : lastRow;
  return {{LineOf(frame.y, belowNext), LineOf(frame.y, belowThat)},
          {LineOf(frame.u, row), LineOf(frame.v, row)}};
}

// Calls convert(pair) for every line pair of the frame, top to bottom.
template <class ConvertPair>
void ForEachDeintPair(const Frame& frame, ConvertPair convert) {
  const int32_t rows = ChromaRows(frame.siting, frame.height);
  const bool rowPerLine = frame.siting != ChromaSiting::k420;
  for (int32_t line = 0; line < frame.height; line += 2) {
    const bool hasLower = line + 1 < frame.height;
    const int32_t row = rowPerLine ? line : line >> 1;
    const int32_t lowerRow = rowPerLine && hasLower ? line + 1 : row;
    const BlendLines upper = BlendLinesOf(frame.y, line, frame.height);
    const RgbDeintPair pair{upper,
                            hasLower ? BlendLinesOf(frame.y, line + 1, frame.height) : upper,
                            BlendLinesOf(frame.u, row, rows),
                            BlendLinesOf(frame.v, row, rows),
                            BlendLinesOf(frame.u, lowerRow, rows),
                            BlendLinesOf(frame.v, lowerRow, rows),
                            LineOf(frame.luma, line),
                            hasLower ? LineOf(frame.luma, line + 1) : nullptr,
                            DeintRowsAheadOf(frame, line, rows)};
    convert(pair);
  }
}

}  // namespace idsp

#endif  // IDSP_RGB_RGB_DEINT_FRAME_H
