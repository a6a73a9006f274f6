// The plane kernels of the planar converters and the walks over them. A
// kernel converts a run of lines of one plane; pitches are signed byte
// distances between successive lines. Every instruction set fills one table
// of kernels (in the file compiled for it), and the walks take the table.
#ifndef IDSP_PLANAR_PLANAR_ROWS_H
#define IDSP_PLANAR_PLANAR_ROWS_H

#include <limits.h>
#include <stddef.h>
#include <stdint.h>

#include "core/frame.h"
#include "core/streaming.h"

namespace idsp {

struct SourceLoadKernels;

struct PlaneRun {
  uint8_t* dst;
  ptrdiff_t dstPitch;
  const uint8_t* src;
  ptrdiff_t srcPitch;
  int32_t width;  // bytes per line
  int32_t lines;
};

// A plane's two fields from its line pairs: source lines 2k and 2k + 1
// (k < pairs) to line k of the top field (at dst) and of the bottom field (at
// dst + fieldOffset).
struct FieldRun {
  uint8_t* dst;
  ptrdiff_t dstPitch;
  ptrdiff_t fieldOffset;
  const uint8_t* src;
  ptrdiff_t srcPitch;  // between source lines; a pair is two of them
  int32_t width;       // bytes per line
  int32_t pairs;
  // Whether the SIMD kernels hint the processor at each line's source two
  // lines ahead (planar_fields.cpp says for which frames).
  bool readAhead;
};

// Source line pair k of a field run, as a run of its two lines.
static inline PlaneRun LinePair(const FieldRun& run, int32_t k) {
  return {run.dst + k * run.dstPitch, run.fieldOffset, run.src + 2 * k * run.srcPitch,
          run.srcPitch, run.width, 2};
}

// Every kernel writes exactly width bytes on each line and reads only the
// source bytes under them.
struct PlaneKernels {
  // The lines as they are.
  void (*copy)(const PlaneRun& run);
  // clamp(x + lumaOffset, 0, 255).
  void (*brighten)(const PlaneRun& run, int32_t lumaOffset);
  // Each line blended 1-2-1 with the source lines one pitch above and below
  // it, then brightened. Scalar: (p + 2m + q + 2) >> 2 of the brightened
  // samples. SIMD: (p >> 2) + (q >> 2) + (min(m + 1, 255) >> 1), each term
  // truncated, brightened once (255 lines blend to 253).
  void (*blendInterior)(const PlaneRun& run, int32_t lumaOffset);
  // The fields, brightened (copied when lumaOffset is 0), a source line pair
  // at a time, so that the source is read once, in order: a pass per field,
  // each over every other line, took 1.2-1.5x the time at 1080 and 2160 lines
  // out of the cache.
  void (*separateFields)(const FieldRun& run, int32_t lumaOffset);
  // The same kernels with streaming stores, for frames whose output goes
  // past the cache (core/streaming.h); null where the set has none.
  const PlaneKernels* streaming;
  // What ends a frame converted with these kernels: the fence after
  // streaming stores, or null for nothing.
  void (*finish)();
  // The load step's row kernels (source/source_load.h) of the same set, which
  // cut deinterlaced 4:2:2 and 4:4:4 chroma to 4:2:0; null in the streaming
  // tables, which the deinterlacers do not use.
  const SourceLoadKernels* chromaCut;
};

// A set's table with the load step's kernels of that set as its chroma cut.
static constexpr PlaneKernels WithChromaCut(PlaneKernels kernels, const SourceLoadKernels& cut) {
  kernels.chromaCut = &cut;
  return kernels;
}

extern const PlaneKernels kScalarPlaneKernels;
// Blocks of 8 bytes, the last partial block of a line staged.
extern const PlaneKernels kMmxPlaneKernels;
// The wide sets (core/class_list.h declares their tables: kSse2PlaneKernels
// and so on): the MMX arithmetic on blocks of 16 and 32 bytes; lines end in
// 16- and 8-byte blocks. The copies are string moves (below).

// The scalar copy: the C library's memcpy per line.
void CopyPlane(const PlaneRun& run);
// The wide sets copy lines of kStringMoveBytes or more (in practice the
// planes whose lines follow each other, joined) by the processor's string
// move (REP MOVSB), which the processors with those sets run at full speed
// with ordinary stores; glibc's memcpy measured slower on such blocks both
// warm and cold: a frame of joined planes took 1.1-2.4x the time at
// 3840x2160 and 1.0-1.25x at 1080p. Shorter lines go by vector loads and
// stores: the string move's start costs too much on them, and memcpy itself
// takes the string move from about 2 KB (field separation at 3840x2160 took
// 1.3x the time of the vector copy with memcpy per line).
constexpr int32_t kStringMoveBytes = 64 * 1024;
void CopyPlaneByStringMoves(const PlaneRun& run);

// Lines that follow each other without a gap in the source and in the
// destination as one line, which the kernels run without a line end per
// line (the bytes are the same either way); other runs as they are. Static:
// the SIMD kernels use it too, and every file keeps its own copy, built with
// its own flags.
static inline PlaneRun Joined(const PlaneRun& run) {
  const bool contiguous = run.dstPitch == run.width && run.srcPitch == run.width;
  if (!contiguous || run.lines < 2 || int64_t{run.width} * run.lines > INT32_MAX) return run;
  return PlaneRun{run.dst, run.dstPitch * run.lines, run.src, run.srcPitch * run.lines,
                  run.width * run.lines, 1};
}

// Lines brightened by lumaOffset: a plain copy when it is 0.
inline void CopyBrightened(const PlaneKernels& kernels, const PlaneRun& run, int32_t lumaOffset) {
  if (lumaOffset == 0) {
    kernels.copy(Joined(run));
  } else {
    kernels.brighten(Joined(run), lumaOffset);
  }
}

// The kernels for a frame of width x height pixels, which the copy and field
// walks write 1.5 bytes a pixel of: the streaming ones when that goes past the
// cache and the set has them. The walk ends the frame with Finish on what
// this returned.
inline const PlaneKernels& KernelsForFrame(const PlaneKernels& kernels, const Frame& frame) {
  const int64_t outputBytes = int64_t{frame.width} * frame.height * 3 / 2;
  return kernels.streaming != nullptr && StreamsPastCache(outputBytes) ? *kernels.streaming
                                                                       : kernels;
}
inline void Finish(const PlaneKernels& kernels) {
  if (kernels.finish != nullptr) kernels.finish();
}

// The walks. The copy: luma brightened, (height >> 1) chroma rows of
// (width >> 1) samples copied (the last row and column of a frame of odd
// size are not).
void CopyPlanarFrame(const PlaneKernels& kernels, const Frame& frame);
// The fields: every plane's even lines, then its odd lines.
void SeparatePlanarFields(const PlaneKernels& kernels, const Frame& frame);
// One plane deinterlaced: its first and last lines copied (brightened), every
// line with a neighbour above and below inside the plane blended with them;
// a plane of 1 or 2 lines is thus only copied, and nothing outside it is
// touched.
void DeinterlacePlane(const PlaneKernels& kernels, const PlaneRun& plane, int32_t lumaOffset);

}  // namespace idsp

#endif  // IDSP_PLANAR_PLANAR_ROWS_H
