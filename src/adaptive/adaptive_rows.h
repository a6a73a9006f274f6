// Motion-adaptive deinterlacing of 4:2:0, 4:2:2 and 4:4:4 frames into planar
// rows of the same siting. A converter of this kind deinterlaces a band of
// lines into a small buffer and converts that band with the plain converter
// of its output format, so the output is that of the plain converter on the
// deinterlaced frame, in one pass; planar output from 4:2:0, brightened or
// not, the kernel writes into the destination itself.
#ifndef IDSP_ADAPTIVE_ADAPTIVE_ROWS_H
#define IDSP_ADAPTIVE_ADAPTIVE_ROWS_H

#include <stdint.h>

#include "core/frame.h"

namespace idsp {

// One source frame: luma of height lines of width samples, U and V of
// ChromaRows(siting, height) rows of ChromaColumns(siting, width) samples
// (core/sources.h). The two fields are interleaved, luma and chroma alike:
// line (or chroma row) n belongs to the top field when n is even. 4:2:0
// chroma rows thus alternate between the fields; 4:2:2 and 4:4:4 chroma row
// n lies on line n.
struct FieldPlanes {
  SourcePlane y, u, v;
};

// What one deinterlaced frame is made from.
struct FieldSource {
  const FieldPlanes* previous;  // the frame before current; null at a stream's start
  const FieldPlanes* current;
  const FieldPlanes* next;  // the frame after current; null at a stream's end
  int32_t width;
  int32_t height;
  bool topFieldFirst;
  // 0: the frame at the time of current's first field; 1: at its second's.
  int32_t field;
  ChromaSiting siting = ChromaSiting::k420;  // of every frame's U and V
};

// The output of a band, planar at the source's siting: line 0 of the luma
// plane is the band's first line, row 0 of U and V the first chroma row of
// the band.
struct FieldBand {
  DestinationPlane y, u, v;
  // Luma is written brightened, clamp(x + lumaOffset, 0, 255) as the plain
  // planar converters brighten it, so that planar output with brightness
  // needs no pass of its own; chroma is never changed.
  int32_t lumaOffset = 0;
  // Every row of every plane starts on a 64-byte cache line and the output
  // goes past the cache: the SIMD kernels may write it with streaming stores
  // (and end with a fence).
  bool streaming = false;
};

// Writes luma lines [firstLine, firstLine + lines) of the deinterlaced frame
// and its chroma rows of those lines into band: 4:2:0 rows [firstLine / 2,
// (firstLine + lines + 1) / 2), 4:2:2 and 4:4:4 rows [firstLine, firstLine +
// lines).
// firstLine is even and the lines lie inside the frame. Every output sample
// depends on the source and its position only, so bands may be converted in
// any order, and the kernels of all instruction sets write the same bytes.
using FieldBandKernel = void (*)(const FieldSource& source, int32_t firstLine, int32_t lines,
                                 const FieldBand& band);

void DeinterlaceFieldBandScalar(const FieldSource& source, int32_t firstLine, int32_t lines,
                                const FieldBand& band);
// The kernels of the wide sets, DeinterlaceFieldBandSse2 and so on
// (core/class_list.h declares them).
using FieldBandFunction = void(const FieldSource& source, int32_t firstLine, int32_t lines,
                               const FieldBand& band);

}  // namespace idsp

#endif  // IDSP_ADAPTIVE_ADAPTIVE_ROWS_H
