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

// The chroma row of an output line: 4:2:2 rows are the lines' own, 4:2:0
// rows go by the siting rule.
int32_t ChromaRowOfLine(const Frame& frame, int32_t line, int32_t lines) {
  if (frame.siting == ChromaSiting::k422) return line;
  return ChromaRowOf(line, lines, frame.interlaced);
}

// The line-by-line part of the deinterlacing walk: a chroma row blended into
// the row buffer (a small buffer in the first-level cache), then the lines
// that take it, each reading the row from there. Lines wider than the row
// buffer go in strips of its width, the row and its lines strip by strip.
class RowAndLines {
 public:
  RowAndLines(const Yuy2Kernels& kernels, const Frame& frame, int32_t lines)
      : frame_(frame),
        lines_(lines),
        pairChroma_(kernels.section[static_cast<int>(SectionShape::kPairChroma)]),
        blendedLine_(kernels.section[static_cast<int>(SectionShape::kBlendedLine)]) {
    chroma_.out[0] = row_;
    line_.luma[kPairChromaRow] = row_;
  }

  // Chroma row `row`, blended with the rows above and below where
  // rowBlended (else with itself, which is the row), for the lines top to
  // bottom, each blended with the lines above and below unless it is the
  // frame's first or last (blended with itself, which copies it).
  void Convert(int32_t row, bool rowBlended, int32_t top, int32_t bottom) {
    for (int32_t left = 0; left < frame_.width; left += kRowBufferPixels) {
      const int32_t width =
          frame_.width - left < kRowBufferPixels ? frame_.width - left : kRowBufferPixels;
      SetPairChromaRows(chroma_, kURows, frame_.u, row, rowBlended, left >> 1);
      SetPairChromaRows(chroma_, kVRows, frame_.v, row, rowBlended, left >> 1);
      pairChroma_(chroma_, width, frame_.lumaOffset);
      for (int32_t at = top; at <= bottom; ++at) {
        const bool lineBlended = at > 0 && at + 1 < lines_;
        const auto lumaAt = [&](int32_t index) { return LineOf(frame_.y, index) + left; };
        line_.luma[kLineAbove] = lumaAt(lineBlended ? at - 1 : at);
        line_.luma[kOwnLine] = lumaAt(at);
        line_.luma[kLineBelow] = lumaAt(lineBlended ? at + 1 : at);
        line_.out[0] = LineOf(frame_.luma, at) + 2 * static_cast<ptrdiff_t>(left);
        blendedLine_(line_, width, frame_.lumaOffset);
      }
    }
  }

 private:
  const Frame& frame_;
  int32_t lines_;
  SectionKernel pairChroma_;
  SectionKernel blendedLine_;
  alignas(kCacheLineBytes) uint8_t row_[kRowBufferPixels];
  Yuy2Section chroma_{};
  Yuy2Section line_{};
};

// 4:2:0: line pair k takes chroma row k, blended with the rows above and
// below where both exist. A table with a kernel for interior pairs writes
// those in one pass, in frames of at least its pairsFromOutputBytes.
void DeinterlacePairs(const Yuy2Kernels& kernels, const Frame& frame, int32_t lines,
                      bool paired) {
  RowAndLines rowAndLines(kernels, frame, lines);
  const SectionKernel interiorPair =
      paired ? kernels.section[static_cast<int>(SectionShape::kInteriorPair)] : nullptr;
  Yuy2Section pair{};
  const int32_t rows = ChromaRowCount(lines);
  for (int32_t row = 0; row < rows; ++row) {
    const bool rowBlended = row > 0 && row + 1 < rows;
    const int32_t top = 2 * row;
    const int32_t bottom = top + 1 < lines ? top + 1 : top;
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
    rowAndLines.Convert(row, rowBlended, top, bottom);
  }
}

// 4:2:2: every line's own chroma row, blended with the rows above and below
// where its luma is blended with the lines above and below. The pairs of
// lines share no chroma row, so there is no pass per pair.
void DeinterlaceLines(const Yuy2Kernels& kernels, const Frame& frame, int32_t lines) {
  RowAndLines rowAndLines(kernels, frame, lines);
  for (int32_t line = 0; line < lines; ++line) {
    rowAndLines.Convert(line, line > 0 && line + 1 < lines, line, line);
  }
}

}  // namespace

void PackYuy2Frame(const Yuy2Kernels& frameKernels, const Frame& frame) {
  const int32_t lines = LineCount(frame.height);
  const Yuy2Kernels& kernels =
      KernelsForFrame(frameKernels, StreamsPastCache(OutputBytes(frame.width, lines)));
  const SectionKernel single = kernels.section[static_cast<int>(SectionShape::kPackedLine)];
  // Set up once, the rows the sections do not use left null: zeroing a whole
  // section for every line cost a tenth of a fast kernel's time.
  Yuy2Section section{};
  if (frame.width > 0) {
    for (int32_t line = 0; line < lines; ++line) {
      const int32_t row = ChromaRowOfLine(frame, line, lines);
      section.luma[kOwnLine] = LineOf(frame.y, line);
      section.chroma[kURows + kOwnRow] = LineOf(frame.u, row);
      section.chroma[kVRows + kOwnRow] = LineOf(frame.v, row);
      section.out[0] = LineOf(frame.luma, line);
      single(section, frame.width, frame.lumaOffset);
    }
  }
  Finish(kernels);
}

// Streamed by the plain walk's rule: line by line, ordinary stores measured
// faster at 1920x1080 both in the cache (1.45x against 1.76x the plain
// class's time streamed) and out of it; a table with streamedPairs streams
// every frame that it writes in pairs.
void DeinterlaceYuy2Frame(const Yuy2Kernels& frameKernels, const Frame& frame) {
  const int32_t lines = LineCount(frame.height);
  const int64_t outputBytes = OutputBytes(frame.width, lines);
  const bool perLineChroma = frame.siting == ChromaSiting::k422;
  const bool paired = !perLineChroma && outputBytes >= frameKernels.pairsFromOutputBytes;
  const Yuy2Kernels& kernels = KernelsForFrame(
      frameKernels, StreamsPastCache(outputBytes) || (paired && frameKernels.streamedPairs));
  if (frame.width > 0) {
    if (perLineChroma) {
      DeinterlaceLines(kernels, frame, lines);
    } else {
      DeinterlacePairs(kernels, frame, lines, paired);
    }
  }
  Finish(kernels);
}

}  // namespace idsp
