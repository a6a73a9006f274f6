// How the YUY2 converters walk a frame: in sections of one or two output lines,
// each with the source lines and chroma rows it is made from, handed to the
// kernel of one instruction set. The walks are shared by every class, so the
// classes differ only in their arithmetic.
#ifndef IDSP_YUY2_YUY2_SECTION_H
#define IDSP_YUY2_YUY2_SECTION_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "core/chroma_siting.h"

namespace idsp {

// Static helpers: every file keeps its own copy, built with its own flags.

// A frame as Process receives it, with pitches in bytes.
struct Yuy2Frame {
  uint8_t* dst;
  ptrdiff_t dstPitch;
  const uint8_t* srcY;
  const uint8_t* srcU;
  const uint8_t* srcV;
  ptrdiff_t lumaPitch;
  ptrdiff_t chromaPitch;
  int32_t width;
  int32_t lines;
};

static inline uint8_t* OutputLine(const Yuy2Frame& frame, int32_t line) {
  return frame.dst + line * frame.dstPitch;
}
static inline const uint8_t* LumaLine(const Yuy2Frame& frame, int32_t line) {
  return frame.srcY + line * frame.lumaPitch;
}
static inline const uint8_t* URow(const Yuy2Frame& frame, int32_t row) {
  return frame.srcU + row * frame.chromaPitch;
}
static inline const uint8_t* VRow(const Yuy2Frame& frame, int32_t row) {
  return frame.srcV + row * frame.chromaPitch;
}

// dstStride counts pixels of 2 bytes; a negative height converts the same
// frame as the positive one, top line first.
static inline Yuy2Frame DescribeFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                      const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                      int32_t width, int32_t height) {
  // Negated in unsigned arithmetic: the one height without a positive
  // counterpart stays negative and converts nothing.
  const int32_t lines = height < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(height))
                                   : height;
  return Yuy2Frame{dst,  2 * static_cast<ptrdiff_t>(dstStride), srcY, srcU, srcV, srcStride,
                   srcStride >> 1, width, lines};
}

// One pass over up to two output lines. Pointers a section's shape does not
// use are null.
struct Yuy2Section {
  uint8_t* dst[2];         // output lines: top, bottom
  const uint8_t* luma[4];  // source lines: above top, top, bottom, below bottom
  const uint8_t* u[3];     // chroma rows: above, own, below
  const uint8_t* v[3];
};

// What a section makes of its lines. Copied lines and rows are used as they
// are (luma brightened); blended ones are the 1-2-1 blend of the line and its
// two neighbours.
enum class SectionShape {
  kSingleLine,    // one line, copied, with its own chroma row
  kCopiedPair,    // two lines, both copied (a frame of two lines)
  kFirstPair,     // top copied, bottom blended, own chroma row
  kInteriorPair,  // both blended, chroma rows blended
  kLastPair,      // top blended, bottom copied, own chroma row
};

static constexpr bool HasBottomLine(SectionShape shape) {
  return shape != SectionShape::kSingleLine;
}
static constexpr bool TopIsBlended(SectionShape shape) {
  return shape == SectionShape::kInteriorPair || shape == SectionShape::kLastPair;
}
static constexpr bool BottomIsBlended(SectionShape shape) {
  return shape == SectionShape::kFirstPair || shape == SectionShape::kInteriorPair;
}
static constexpr bool ChromaIsBlended(SectionShape shape) {
  return shape == SectionShape::kInteriorPair;
}

// The plain walk: every line on its own, with the chroma row the siting rule
// gives it. Kernel::Run<shape>(section) converts one section.
template <class Kernel>
void PackFrame(const Yuy2Frame& frame, bool interlaced, const Kernel& kernel) {
  if (frame.width <= 0) return;
  for (int32_t line = 0; line < frame.lines; ++line) {
    const int32_t row = ChromaRowOf(line, frame.lines, interlaced);
    const Yuy2Section section{{OutputLine(frame, line), nullptr},
                              {nullptr, LumaLine(frame, line), nullptr, nullptr},
                              {nullptr, URow(frame, row), nullptr},
                              {nullptr, VRow(frame, row), nullptr}};
    kernel.template Run<SectionShape::kSingleLine>(section);
  }
}

// The section of lines top and top + 1 in a frame that is deinterlaced: the
// lines and chroma rows around it, as far as they lie inside the frame.
static inline Yuy2Section DeinterlacingSection(const Yuy2Frame& frame, int32_t top) {
  const int32_t lines = frame.lines;
  const int32_t row = top >> 1;
  const auto luma = [&](int32_t line) {
    return line >= 0 && line < lines ? LumaLine(frame, line) : nullptr;
  };
  const bool rowAbove = row > 0;
  const bool rowBelow = row + 1 < ChromaRowCount(lines);
  return Yuy2Section{
      {OutputLine(frame, top), top + 1 < lines ? OutputLine(frame, top + 1) : nullptr},
      {luma(top - 1), luma(top), luma(top + 1), luma(top + 2)},
      {rowAbove ? URow(frame, row - 1) : nullptr, URow(frame, row),
       rowBelow ? URow(frame, row + 1) : nullptr},
      {rowAbove ? VRow(frame, row - 1) : nullptr, VRow(frame, row),
       rowBelow ? VRow(frame, row + 1) : nullptr}};
}

// The deinterlacing walk: the first line pair, then every interior pair, then
// the last pair, each written in one pass. The first and the last line are
// copied and every line between them is blended; line pair k takes chroma row
// k, blended with its neighbours when both exist. A frame of odd height ends
// with its last line on its own; frames of one or two lines are copied.
template <class Kernel>
void DeinterlaceFrame(const Yuy2Frame& frame, const Kernel& kernel) {
  const int32_t lines = frame.lines;
  if (frame.width <= 0 || lines <= 0) return;
  if (lines == 1) {
    kernel.template Run<SectionShape::kSingleLine>(DeinterlacingSection(frame, 0));
    return;
  }
  if (lines == 2) {
    kernel.template Run<SectionShape::kCopiedPair>(DeinterlacingSection(frame, 0));
    return;
  }
  kernel.template Run<SectionShape::kFirstPair>(DeinterlacingSection(frame, 0));
  const int32_t last = (lines - 1) & ~1;
  for (int32_t top = 2; top < last; top += 2) {
    kernel.template Run<SectionShape::kInteriorPair>(DeinterlacingSection(frame, top));
  }
  if (last + 2 == lines) {
    kernel.template Run<SectionShape::kLastPair>(DeinterlacingSection(frame, last));
  } else {
    kernel.template Run<SectionShape::kSingleLine>(DeinterlacingSection(frame, last));
  }
}

// Runs block(section, x), which converts pixels x to x + kBlock - 1 of every
// line of the section, on each whole block of a line. The last partial block
// goes through the same block code on a staged copy: the remaining source
// samples are copied into zero-filled local blocks and only the output bytes
// of the frame's own pixels are copied back, so nothing past width pixels is
// read or written. An odd width ends with a pixel whose pair holds its luma
// and U sample only.
template <int32_t kBlock, class Block>
void RunBlocks(const Yuy2Section& section, int32_t width, const Block& block) {
  int32_t x = 0;
  for (; x + kBlock <= width; x += kBlock) block(section, x);
  const int32_t rest = width - x;
  if (rest <= 0) return;

  uint8_t luma[4][kBlock] = {};
  uint8_t u[3][kBlock / 2] = {};
  uint8_t v[3][kBlock / 2] = {};
  uint8_t out[2][2 * kBlock];
  const size_t chromaSamples = static_cast<size_t>(rest + 1) / 2;
  Yuy2Section staged{};
  for (int i = 0; i < 4; ++i) {
    if (section.luma[i] == nullptr) continue;
    memcpy(luma[i], section.luma[i] + x, static_cast<size_t>(rest));
    staged.luma[i] = luma[i];
  }
  for (int i = 0; i < 3; ++i) {
    if (section.u[i] == nullptr) continue;
    memcpy(u[i], section.u[i] + x / 2, chromaSamples);
    memcpy(v[i], section.v[i] + x / 2, chromaSamples);
    staged.u[i] = u[i];
    staged.v[i] = v[i];
  }
  for (int i = 0; i < 2; ++i) staged.dst[i] = section.dst[i] != nullptr ? out[i] : nullptr;
  block(staged, 0);
  for (int i = 0; i < 2; ++i) {
    if (section.dst[i] != nullptr) {
      memcpy(section.dst[i] + 2 * static_cast<ptrdiff_t>(x), out[i], 2 * static_cast<size_t>(rest));
    }
  }
}

}  // namespace idsp

#endif  // IDSP_YUY2_YUY2_SECTION_H
