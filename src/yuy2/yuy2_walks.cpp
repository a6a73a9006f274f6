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

// The section of lines top and top + 1 in a frame of the given line count that
// is deinterlaced: the lines and chroma rows around it, as far as they lie
// inside the frame.
Yuy2Section DeinterlacingSection(const Frame& frame, int32_t lines, int32_t top) {
  const int32_t row = top >> 1;
  const auto luma = [&](int32_t line) {
    return line >= 0 && line < lines ? LineOf(frame.y, line) : nullptr;
  };
  const bool rowAbove = row > 0;
  const bool rowBelow = row + 1 < ChromaRowCount(lines);
  return Yuy2Section{
      {luma(top - 1), luma(top), luma(top + 1), luma(top + 2)},
      {rowAbove ? LineOf(frame.u, row - 1) : nullptr, LineOf(frame.u, row),
       rowBelow ? LineOf(frame.u, row + 1) : nullptr, rowAbove ? LineOf(frame.v, row - 1) : nullptr,
       LineOf(frame.v, row), rowBelow ? LineOf(frame.v, row + 1) : nullptr},
      {LineOf(frame.luma, top), top + 1 < lines ? LineOf(frame.luma, top + 1) : nullptr}};
}

int64_t OutputBytes(int32_t width, int32_t lines) {
  return int64_t{4} * ((int64_t{width} + 1) / 2) * lines;
}

// The kernels for a frame: the streaming ones where streams says and the
// table has them.
const Yuy2Kernels& KernelsForFrame(const Yuy2Kernels& kernels, bool streams) {
  return kernels.streaming != nullptr && streams ? *kernels.streaming : kernels;
}

// The deinterlacer streams smaller frames than the plain walk: its line
// pairs keep six streams of memory going, and ordinary stores add the reads
// of two output lines to them. At 1920x1080 (4.1 MB) it took 0.16 ms
// streamed against 0.31 with ordinary stores out of the cache, and
// 1.29-1.39x against 1.25-1.27x the plain class's time in it; at 720x576
// (0.8 MB) ordinary stores were faster out of the cache (0.060 against
// 0.077 ms) and level in it.
constexpr int64_t kDeinterlacedStreamedBytes = int64_t{2} << 20;

}  // namespace

void PackYuy2Frame(const Yuy2Kernels& frameKernels, const Frame& frame) {
  const int32_t lines = LineCount(frame.height);
  const Yuy2Kernels& kernels =
      KernelsForFrame(frameKernels, StreamsPastCache(OutputBytes(frame.width, lines)));
  const SectionKernel single = kernels.section[static_cast<int>(SectionShape::kSingleLine)];
  // Set up once, the rows the sections do not use left null: zeroing a whole
  // section for every line cost a tenth of a fast kernel's time.
  Yuy2Section section{};
  if (frame.width > 0) {
    for (int32_t line = 0; line < lines; ++line) {
      const int32_t row = ChromaRowOf(line, lines, frame.interlaced);
      section.luma[1] = LineOf(frame.y, line);
      section.chroma[kURows + 1] = LineOf(frame.u, row);
      section.chroma[kVRows + 1] = LineOf(frame.v, row);
      section.out[0] = LineOf(frame.luma, line);
      single(section, frame.width, frame.lumaOffset);
    }
  }
  Finish(kernels);
}

// The first line pair, then every interior pair, then the last pair, each
// written in one pass. A frame of odd height ends with its last line on its
// own; frames of one or two lines are copied.
void DeinterlaceYuy2Frame(const Yuy2Kernels& frameKernels, const Frame& frame) {
  const int32_t lines = LineCount(frame.height);
  const Yuy2Kernels& kernels = KernelsForFrame(
      frameKernels, OutputBytes(frame.width, lines) > kDeinterlacedStreamedBytes);
  const auto run = [&](SectionShape shape, int32_t top) {
    kernels.section[static_cast<int>(shape)](DeinterlacingSection(frame, lines, top), frame.width,
                                             frame.lumaOffset);
  };
  if (frame.width > 0 && lines > 0) {
    if (lines == 1) {
      run(SectionShape::kSingleLine, 0);
    } else if (lines == 2) {
      run(SectionShape::kCopiedPair, 0);
    } else {
      run(SectionShape::kFirstPair, 0);
      const int32_t last = (lines - 1) & ~1;
      for (int32_t top = 2; top < last; top += 2) run(SectionShape::kInteriorPair, top);
      run(last + 2 == lines ? SectionShape::kLastPair : SectionShape::kSingleLine, last);
    }
  }
  Finish(kernels);
}

}  // namespace idsp
