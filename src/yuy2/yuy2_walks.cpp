#include "core/chroma_siting.h"
#include "core/streaming.h"
#include "yuy2/yuy2_rows.h"

namespace idsp {
namespace {

// Negated in unsigned arithmetic: the one height without a positive
// counterpart stays negative and converts nothing.
int32_t LineCount(int32_t height) {
  return height < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(height)) : height;
}

void Finish(const Yuy2Kernels& kernels) {
  if (kernels.finish != nullptr) kernels.finish();
}

int64_t OutputBytes(int32_t width, int32_t lines) {
  return int64_t{4} * ((int64_t{width} + 1) / 2) * lines;
}

// The kernels for a frame: the streaming ones where streams says and the
// table has them.
const Yuy2Kernels& KernelsForFrame(const Yuy2Kernels& kernels, bool streams) {
  return kernels.streaming != nullptr && streams ? *kernels.streaming : kernels;
}

// The pixels of the deinterlacer's row buffer: the widest line it converts
// in one piece (8 KiB, beside three luma lines of that width, in a
// first-level cache of 32 KiB or more). A pair's chroma row may be written
// up to its width rounded up to a whole pixel pair, which this even count
// holds.
constexpr int32_t kRowBufferPixels = 8192;

// The U or V rows above, own and below of chroma row `row` of a plane, from
// chroma sample `left`: the row itself three times where it is not blended.
void SetPairChromaRows(Yuy2Section& section, int rows, const SourcePlane& plane, int32_t row,
                       bool blended, int32_t left) {
  section.chroma[rows + kRowAbove] = LineOf(plane, blended ? row - 1 : row) + left;
  section.chroma[rows + kOwnRow] = LineOf(plane, row) + left;
  section.chroma[rows + kRowBelow] = LineOf(plane, blended ? row + 1 : row) + left;
}

}  // namespace

void PackYuy2Frame(const Yuy2Kernels& frameKernels, const Frame& frame) {
  const int32_t lines = LineCount(frame.height);
  const Yuy2Kernels& kernels =
      KernelsForFrame(frameKernels, StreamsPastCache(OutputBytes(frame.width, lines)));
  const SectionKernel single = kernels.section[static_cast<int>(SectionShape::kPackedLine)];
  // A 4:2:2 line has a chroma row of its own.
  const bool rowPerLine = frame.siting == ChromaSiting::k422;
  // Set up once, the rows the sections do not use left null: zeroing a whole
  // section for every line cost a tenth of a fast kernel's time.
  Yuy2Section section{};
  if (frame.width > 0) {
    for (int32_t line = 0; line < lines; ++line) {
      const int32_t row = rowPerLine ? line : ChromaRowOf(line, lines, frame.interlaced);
      section.luma[kOwnLine] = LineOf(frame.y, line);
      section.chroma[kURows + kOwnRow] = LineOf(frame.u, row);
      section.chroma[kVRows + kOwnRow] = LineOf(frame.v, row);
      section.out[0] = LineOf(frame.luma, line);
      single(section, frame.width, frame.lumaOffset);
    }
  }
  Finish(kernels);
}

// Line pair k of a 4:2:0 frame, or line k of a 4:2:2 frame: chroma row k,
// blended with the rows above and below where both exist (else blended with
// itself, which is the row), into the row buffer; then its lines, each
// blended with the lines above and below unless it is the frame's first or
// last (blended with itself, which copies it). 4:2:2 chroma thus has the
// luma's line structure: a row is blended where its line's luma is.
// Lines wider than the row buffer go in strips of its width, the chroma row
// and its lines strip by strip. A table with a kernel for interior pairs
// writes those of 4:2:0 frames in one pass instead, in frames of at least its
// pairsFromOutputBytes (the lines of a 4:2:2 pair share no chroma row).
// Streamed by the plain walk's rule: line by line, ordinary stores measured
// faster at 1920x1080 both in the cache (1.45x against 1.76x the plain
// class's time streamed) and out of it; a table with streamedPairs streams
// every frame that it writes in pairs.
void DeinterlaceYuy2Frame(const Yuy2Kernels& frameKernels, const Frame& frame) {
  const int32_t lines = LineCount(frame.height);
  const int64_t outputBytes = OutputBytes(frame.width, lines);
  const bool rowPerLine = frame.siting == ChromaSiting::k422;
  const bool paired = !rowPerLine && outputBytes >= frameKernels.pairsFromOutputBytes;
  const Yuy2Kernels& kernels = KernelsForFrame(
      frameKernels, StreamsPastCache(outputBytes) || (paired && frameKernels.streamedPairs));
  const SectionKernel pairChroma = kernels.section[static_cast<int>(SectionShape::kPairChroma)];
  const SectionKernel blendedLine = kernels.section[static_cast<int>(SectionShape::kBlendedLine)];
  alignas(kCacheLineBytes) uint8_t pairChromaRow[kRowBufferPixels];
  Yuy2Section chroma{};
  chroma.out[0] = pairChromaRow;
  Yuy2Section line{};
  line.luma[kPairChromaRow] = pairChromaRow;
  const SectionKernel interiorPair =
      paired ? kernels.section[static_cast<int>(SectionShape::kInteriorPair)] : nullptr;
  Yuy2Section pair{};
  const int32_t rows = rowPerLine ? lines : ChromaRowCount(lines);
  const int32_t linesOfRow = rowPerLine ? 1 : 2;
  for (int32_t row = 0; row < rows && frame.width > 0; ++row) {
    const bool rowBlended = row > 0 && row + 1 < rows;
    const int32_t top = linesOfRow * row;
    const int32_t last = top + linesOfRow - 1;
    const int32_t bottom = last < lines ? last : top;
    if (rowBlended && interiorPair != nullptr) {
      // An interior row's pair has lines above and below it.
      for (int i = 0; i < 4; ++i) pair.luma[i] = LineOf(frame.y, top - 1 + i);
      SetPairChromaRows(pair, kURows, frame.u, row, true, 0);
      SetPairChromaRows(pair, kVRows, frame.v, row, true, 0);
      pair.out[0] = LineOf(frame.luma, top);
      pair.out[1] = LineOf(frame.luma, bottom);
      interiorPair(pair, frame.width, frame.lumaOffset);
      continue;
    }
    for (int32_t left = 0; left < frame.width; left += kRowBufferPixels) {
      const int32_t width =
          frame.width - left < kRowBufferPixels ? frame.width - left : kRowBufferPixels;
      SetPairChromaRows(chroma, kURows, frame.u, row, rowBlended, left >> 1);
      SetPairChromaRows(chroma, kVRows, frame.v, row, rowBlended, left >> 1);
      pairChroma(chroma, width, frame.lumaOffset);
      for (int32_t at = top; at <= bottom; ++at) {
        const bool lineBlended = at > 0 && at + 1 < lines;
        const auto lumaAt = [&](int32_t index) { return LineOf(frame.y, index) + left; };
        line.luma[kLineAbove] = lumaAt(lineBlended ? at - 1 : at);
        line.luma[kOwnLine] = lumaAt(at);
        line.luma[kLineBelow] = lumaAt(lineBlended ? at + 1 : at);
        line.out[0] = LineOf(frame.luma, at) + 2 * static_cast<ptrdiff_t>(left);
        blendedLine(line, width, frame.lumaOffset);
      }
    }
  }
  Finish(kernels);
}

}  // namespace idsp
