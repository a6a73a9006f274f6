// The load step of the sources: every source frame becomes planar rows of Y,
// U and V, which is all any kernel family reads. A planar source is read as
// it stands; an interleaved chroma plane is split into U and V rows, a packed
// 4:2:2 plane into Y, U and V rows. Where a family takes the chroma at a
// coarser siting than the source's, the load step resamples it, each sample
// in one rounding:
// - 4:2:2 to 4:2:0: (a + b + 1) >> 1 of the two rows a 4:2:0 row covers;
// - 4:4:4 to 4:2:0: (a + b + c + d + 2) >> 2 of the 2x2 samples;
// - 4:4:4 to 4:2:2: (a + b + 1) >> 1 of each pixel pair;
// a 4:2:0 row that covers a single row (an odd height, or the field rows at
// heights of 4n + 1 to 4n + 3) takes that row alone, and a last column of an
// odd width its column alone. Field-wise, a 4:2:0 row covers rows of its own
// field: row 2k + f the rows 4k + f and 4k + 2 + f, as interlaced 4:2:0
// chroma alternates between the fields.
#ifndef IDSP_SOURCE_SOURCE_LOAD_H
#define IDSP_SOURCE_SOURCE_LOAD_H

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "core/frame.h"
#include "core/sources.h"

namespace idsp {

// The planes of a source frame as the caller passes them: data[i] at
// pitch[i], only the source's planeCount of them read.
struct SourceImage {
  SourcePlane plane[3];
};

// The row kernels of the load step, a table per instruction set. Each
// reads and writes only the samples it is given.
struct SourceLoadKernels {
  // first[i] = pairs[2i], second[i] = pairs[2i + 1], for count pairs.
  void (*deinterleave)(const uint8_t* pairs, uint8_t* first, uint8_t* second, int32_t count);
  // A packed 4:2:2 line of width pixels (whole pairs read, the last Y1 of
  // an odd width not written): Y into y, the pairs' U and V into u and v.
  void (*unpackYuyv)(const uint8_t* line, uint8_t* y, uint8_t* u, uint8_t* v, int32_t width);
  void (*unpackUyvy)(const uint8_t* line, uint8_t* y, uint8_t* u, uint8_t* v, int32_t width);
  // out[i] = (a[i] + b[i] + 1) >> 1, for count samples.
  void (*averageRows)(const uint8_t* a, const uint8_t* b, uint8_t* out, int32_t count);
  // out[i] = (a[2i] + a[2i + 1] + b[2i] + b[2i + 1] + 2) >> 2 for the
  // (width + 1) / 2 outputs of width inputs, the last of an odd width
  // (a[i] + b[i] + 1) >> 1 of its column.
  void (*averageQuads)(const uint8_t* a, const uint8_t* b, uint8_t* out, int32_t width);
  // out[i] = (a[2i] + a[2i + 1] + 1) >> 1, the last of an odd width a[2i].
  void (*averagePairs)(const uint8_t* a, uint8_t* out, int32_t width);
};

extern const SourceLoadKernels kScalarSourceLoad;
// Blocks of 16 and of 32 bytes, each byte-identical to the scalar table.
extern const SourceLoadKernels kSse2SourceLoad;
extern const SourceLoadKernels kAvx2SourceLoad;

// The instruction sets with a table of their own, in the order of the
// instruction-set list (core/instruction_sets.h).
struct SourceLoadSet {
  uint32_t set;  // IsaBits: the one set the table needs
  const SourceLoadKernels* kernels;
};
extern const SourceLoadSet kSourceLoadSets[2];

// The table of the latest set of kSourceLoadSets in usableIsa (IsaBits),
// the scalar one when there is none: never a set outside usableIsa.
const SourceLoadKernels& SourceLoadKernelsFor(uint32_t usableIsa);

// What a family takes of a source: the chroma siting of the rows it reads,
// and for a 4:2:0 family fed from a finer siting whether its rows cover
// rows of their own field.
struct LoadTarget {
  ChromaSiting siting;
  bool fieldWise;
};

// A source frame loaded: planar planes of Y, U and V at the target's siting,
// either the caller's planes or rows the load step wrote into storage, which
// the next load into the same LoadedSource reuses when it is large enough.
struct LoadedSource {
  SourcePlane y, u, v;
  ChromaSiting siting;
  std::unique_ptr<uint8_t[]> storage;
  size_t capacity = 0;
};

// Whether loading the source for target writes rows of its own (else the
// loaded planes are the caller's).
bool LoadWritesRows(const SourceDescriptor& source, LoadTarget target);

// The lines from firstLine on of a source image: every plane moved down by
// the rows those lines take. firstLine is a multiple of 4, so that 4:2:0
// rows, and the fields' rows, start where they start in the whole frame.
SourceImage LinesFrom(const SourceDescriptor& source, const SourceImage& image,
                      int32_t firstLine);

// Where rows the load step writes may go instead of its own storage: the
// planes of a destination that receives the loaded samples as they are (a
// plain planar copy of 4:2:0), luma (of a packed source) and the target's U
// and V rows; a null plane keeps its rows in storage.
struct LoadInto {
  DestinationPlane y, u, v;
};

// Loads the width x height frame image of source for target, its rows into
// into's planes where given. False when the rows it needs cannot be
// allocated (nothing loaded).
bool LoadSource(const SourceLoadKernels& kernels, const SourceDescriptor& source,
                const SourceImage& image, int32_t width, int32_t height, LoadTarget target,
                LoadedSource* loaded, const LoadInto& into = {});

}  // namespace idsp

#endif  // IDSP_SOURCE_SOURCE_LOAD_H
