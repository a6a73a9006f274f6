// The kernels behind the YUY2 classes and the two walks over them. A walk
// goes through the frame in sections of one output line (or of one row
// buffer), each with the source lines and chroma rows it is made from, and
// hands each to the kernel of its shape from the table of one instruction
// set. Every kernel writes exactly width pixels of its section's output and
// takes the brightness offset exactly: clamp(Y + lumaOffset, 0, 255) on every
// luma sample; chroma is never changed by it.
#ifndef IDSP_YUY2_YUY2_ROWS_H
#define IDSP_YUY2_YUY2_ROWS_H

#include <stdint.h>

#include "core/frame.h"
#include "simd/line_set.h"

namespace idsp {

// The lines of a section. Luma-rate rows: the line above, the line, the line
// below, and the chroma row of a deinterlaced line pair (one byte a pixel:
// U, V, U, V, ... as they go beside the luma); or for a whole pair, the line
// above it, its two lines and the line below it. Chroma: the U rows above,
// own and below, then the V rows. Output: one line, the pair's chroma row,
// or the pair's two lines. Rows a section's shape does not use are null.
using Yuy2Section = simd::LineSet<4, 6, 2>;
constexpr int kLineAbove = 0;
constexpr int kOwnLine = 1;
constexpr int kLineBelow = 2;
constexpr int kPairChromaRow = 3;
constexpr int kPairAbove = 0;
constexpr int kPairTop = 1;
constexpr int kPairBottom = 2;
constexpr int kPairBelow = 3;
constexpr int kURows = 0;
constexpr int kVRows = 3;
constexpr int kRowAbove = 0;
constexpr int kOwnRow = 1;
constexpr int kRowBelow = 2;

// What a section makes of its lines.
enum class SectionShape {
  // A line of the plain walk: its luma brightened, its own chroma rows.
  kPackedLine,
  // The chroma of a deinterlaced line pair, the 1-2-1 blend of the rows
  // above, own and below, into a row buffer that both lines of the pair read.
  kPairChroma,
  // A deinterlaced line: its luma the 1-2-1 blend of the line and its
  // neighbours, then brightened, beside the pair's chroma row.
  kBlendedLine,
  // A deinterlaced line pair with a line above and below it and a chroma
  // row above and below its own, both lines in one pass: the two blends
  // share the average of the pair's lines and the blended chroma. Where a
  // table has it, the walk takes it for such pairs instead of the two shapes
  // before, in frames of at least the table's pairsFromOutputBytes.
  kInteriorPair,
};
constexpr int kSectionShapes = 4;

using SectionKernel = void (*)(const Yuy2Section& section, int32_t width, int32_t lumaOffset);

// The kernels of one class, by section shape (the plain walk uses
// kPackedLine, the deinterlacing walk the others), and what ends a frame:
// emptying the MMX state, or the fence after streaming stores (null for
// none).
struct Yuy2Kernels {
  SectionKernel section[kSectionShapes];
  void (*finish)();
  // The same kernels with streaming stores, for frames whose output goes
  // past the cache (core/streaming.h); null where there are none.
  const Yuy2Kernels* streaming;
  // The output bytes from which the deinterlacing walk takes the kInteriorPair
  // kernel, where the table has one.
  int64_t pairsFromOutputBytes = 0;
  // Whether the deinterlacing walk takes the streaming kernels in every frame
  // that it writes in pairs, whatever its size.
  bool streamedPairs = false;
};

// The wide deinterlacers write interior pairs in one pass in frames of this
// many output bytes or more, line by line in smaller ones. With a hint at the
// next pair's rows, pairs took 0.83-0.97x the time of line by line at
// 1920x1080 and 3840x2160 in the cache and out of it; at 720x576 (810 KiB)
// 0.83x in the cache but 1.2x out of it.
constexpr int64_t kPairedOutputBytes = int64_t{2} << 20;

// Chroma rows repeated. Scalar: pixel pairs, and whole runs of 32 pixels in
// the compiler's portable vectors. MMX: blocks of 16 pixels; SSE2 and AVX2 the
// same arithmetic on blocks of 16 and 32 pixels, frames of more than 8 MiB
// streamed (3840x2160 in 0.6-0.8x the time of ordinary stores; at 1920x1080
// 0.7x out of the cache but 1.3-1.5x in it). Below that size the time is the
// memory's: a loop with the same loads and stores and no arithmetic takes
// 0.9-1.1x as long at 1920x1080 in the cache and out of it. The wide kernels
// give no hints at the next line's rows: in the planes they follow the rows
// before them, which the processor's own prefetch already reads ahead of. A
// hint per cache line of the next line's luma and chroma rows (one and two
// lines ahead in every kernel; one, two and four in the streaming ones only)
// measured level out of the cache at every size and up to 1.3x slower in it
// (720x576, SSE2 at 1920x1080). Nor do smaller frames stream some of their
// lines: the lower half of 720x576 streamed took 0.8x the time out of the
// cache but 1.3x in it, and every second line streamed was slower both ways.
extern const Yuy2Kernels kScalarYuy2Pack;
extern const Yuy2Kernels kMmxYuy2Pack;

// Deinterlaced. Scalar: each source sample brightened, then blended as
// (p + 2m + q + 2) >> 2. SSE: blocks of 16 pixels blended by nested rounding
// byte averages avg(avg(p, m), avg(m, q)), the blend then brightened, interior
// pairs in one pass: line by line took 1.2x the time in the cache on 64-bit
// registers, for 0.7-0.9x out of it. SSE2 and AVX2: the SSE arithmetic in
// blocks of 16 and 32 pixels, interior pairs in one pass in frames of
// kPairedOutputBytes or more, lines and a pair's chroma (in blocks of 32 and
// 64) in smaller ones; frames of more than 8 MiB streamed.
extern const Yuy2Kernels kScalarYuy2Deint;
extern const Yuy2Kernels kSseYuy2Deint;

// The walks; dstStride counts pixels of 2 bytes, and a negative height
// converts the same frame as the positive one, top line first.
// Plain: line by line, every line of a 4:2:0 frame with the chroma row the
// siting rule gives it, of a 4:2:2 frame with its own row, with the streaming kernels where the frame goes past the cache. Two
// lines of a chroma row in one section (its chroma loaded once) kept six
// memory streams going instead of four and took up to twice as long on
// frames out of the cache, for at most a tenth gained in it.
void PackYuy2Frame(const Yuy2Kernels& kernels, const Frame& frame);
// Deinterlacing: the first and the last line copied, every line between them
// blended. In a 4:2:0 frame line pair k takes chroma row k, blended with its
// neighbours when both exist; in a 4:2:2 frame each line takes its own row,
// blended with its neighbours where the line's luma is (chroma has the luma's
// line structure there), never brightened. Line by line too, for the same
// reason: a chroma row is blended once into a small row buffer (in the
// first-level cache) and the lines that take it read it from there. The
// interlace flag makes no difference: blending merges the two fields.
void DeinterlaceYuy2Frame(const Yuy2Kernels& kernels, const Frame& frame);

}  // namespace idsp

#endif  // IDSP_YUY2_YUY2_ROWS_H
