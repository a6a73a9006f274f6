// The YUY2 kernels of the wide instruction sets, written once for every vector
// width: the plain pack of the MMX class and the deinterlacing blend of the SSE
// class (nested rounding byte averages, brightened afterwards), each on blocks
// of Ops::kPixels pixels, with the walks and the staged tails of every class.
//
// Ops, defined for one instruction set in a file compiled with its flags only
// (inside an unnamed namespace, so that every template instantiated here with
// it is that file's own), provides:
//   kPixels                    pixels per block
//   Narrower                   the Ops of blocks half as wide, or void
//   Luma, Chroma               vectors of a block's luma and of its U or V
//   LoadLuma(p), LoadChroma(p) unaligned loads of kPixels and kPixels / 2 bytes
//   Splat(byte)                a Luma with the byte in every lane
//   AddSaturated, SubtractSaturated (Luma bytes)
//   Average(a, b)              the rounding byte average of two Luma or Chroma
//   StorePixels(dst, y, u, v)  the block's 2 * kPixels bytes, Y U Y V
//   StreamPixels(dst, y, u, v) the same with streaming stores, dst aligned to
//                              sizeof(Luma)
// Only files compiled with the flags of a wide set include this header.
#ifndef IDSP_YUY2_YUY2_BLOCKS_WIDE_H
#define IDSP_YUY2_YUY2_BLOCKS_WIDE_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "core/brightness.h"
#include "core/streaming.h"
#include "yuy2/yuy2_section.h"

namespace idsp {

// clamp(x + lumaOffset, 0, 255) in every byte lane: a saturating add of the
// positive part, then a saturating subtract of the negative part.
template <class Ops>
class WideBrighten {
 public:
  using Luma = typename Ops::Luma;
  explicit WideBrighten(int32_t lumaOffset) {
    const SaturatingOffset offset = SplitLumaOffset(lumaOffset);
    add_ = Ops::Splat(offset.add);
    subtract_ = Ops::Splat(offset.subtract);
  }
  Luma operator()(Luma value) const {
    return Ops::SubtractSaturated(Ops::AddSaturated(value, add_), subtract_);
  }

 private:
  Luma add_;
  Luma subtract_;
};

// The Ops a line ends with: the narrower ones, where there are any.
template <class Ops>
using TailOps =
    std::conditional_t<std::is_void_v<typename Ops::Narrower>, Ops, typename Ops::Narrower>;

// The offset for the blocks of a line: those of Ops and those of its tail.
template <class Ops>
class WideLineBrighten {
 public:
  explicit WideLineBrighten(int32_t lumaOffset) : whole_(lumaOffset), tail_(lumaOffset) {}
  template <class O>
  const WideBrighten<O>& For() const {
    if constexpr (std::is_same_v<O, Ops>) {
      return whole_;
    } else {
      return tail_;
    }
  }

 private:
  WideBrighten<Ops> whole_;
  WideBrighten<TailOps<Ops>> tail_;
};

// Names an Ops type for a generic block function: block(OpsTag<O>{}, lines, x).
template <class O>
struct OpsTag {
  using Type = O;
};

namespace {

// The section from pixel x on (x even). Kept inside the including file, which
// is built with its own instruction set.
Yuy2Section SectionFrom(const Yuy2Section& section, int32_t x) {
  const auto advance = [](auto* line, ptrdiff_t by) { return line != nullptr ? line + by : line; };
  Yuy2Section from = section;
  for (uint8_t*& line : from.dst) line = advance(line, 2 * static_cast<ptrdiff_t>(x));
  for (const uint8_t*& line : from.luma) line = advance(line, x);
  for (const uint8_t*& row : from.u) row = advance(row, x / 2);
  for (const uint8_t*& row : from.v) row = advance(row, x / 2);
  return from;
}

}  // namespace

// Runs wholeBlock on each whole block of Ops of the section's lines, and
// tailBlock on the rest: one block of the narrower Ops where it fits, then the
// last partial block, staged by RunBlocks. Both take (OpsTag<O>{}, lines, x).
// The tail is kept out of the line loop, which most widths never leave.
template <class Ops, class TailBlock>
[[gnu::noinline]] void RunTail(const Yuy2Section& section, int32_t x, int32_t width,
                               const TailBlock& tailBlock) {
  using Tail = TailOps<Ops>;
  RunBlocks<Tail::kPixels>(
      SectionFrom(section, x), width - x,
      [&tailBlock](const Yuy2Section& lines, int32_t at) { tailBlock(OpsTag<Tail>{}, lines, at); });
}

template <class Ops, class WholeBlock, class TailBlock>
void RunWideBlocks(const Yuy2Section& section, int32_t width, const WholeBlock& wholeBlock,
                   const TailBlock& tailBlock) {
  int32_t x = 0;
  for (; width - x >= Ops::kPixels; x += Ops::kPixels) wholeBlock(OpsTag<Ops>{}, section, x);
  if (x < width) RunTail<Ops>(section, x, width, tailBlock);
}

template <class Ops>
class WidePackKernel {
 public:
  WidePackKernel(int32_t width, int32_t lumaOffset) : width_(width), brighten_(lumaOffset) {}

  template <SectionShape kShape>
  void Run(const Yuy2Section& section) const {
    static_assert(kShape == SectionShape::kSingleLine, "the plain walk converts single lines");
    const auto block = [this](auto ops, const Yuy2Section& lines, int32_t x) {
      using O = typename decltype(ops)::Type;
      O::StorePixels(lines.dst[0] + 2 * static_cast<ptrdiff_t>(x),
                     brighten_.template For<O>()(O::LoadLuma(lines.luma[1] + x)),
                     O::LoadChroma(lines.u[1] + x / 2), O::LoadChroma(lines.v[1] + x / 2));
    };
    RunWideBlocks<Ops>(section, width_, block, block);
  }

 private:
  int32_t width_;
  WideLineBrighten<Ops> brighten_;
};

// When every output line of a section starts on a cache line, its leading
// whole blocks go out with streaming stores (core/streaming.h): a frame larger
// than the cache then costs no reading in of the output lines, and the
// deinterlacer does enough work per byte that the memory's write bandwidth
// does not limit it much when the frame is in the cache. The caller ends a
// frame with a store fence.
template <class Ops>
class WideDeintKernel {
 public:
  WideDeintKernel(int32_t width, int32_t lumaOffset)
      : width_(width), streamed_(StreamedPixels(width, Ops::kPixels, 2)), brighten_(lumaOffset) {}

  template <SectionShape kShape>
  void Run(const Yuy2Section& section) const {
    const auto ordinary = [this](auto ops, const Yuy2Section& lines, int32_t x) {
      ConvertBlock<typename decltype(ops)::Type, kShape, false>(lines, x);
    };
    if (!StartsCacheLine(section.dst[0]) ||
        (section.dst[1] != nullptr && !StartsCacheLine(section.dst[1]))) {
      RunWideBlocks<Ops>(section, width_, ordinary, ordinary);
      return;
    }
    RunWideBlocks<Ops>(
        section, width_,
        [this](auto ops, const Yuy2Section& lines, int32_t x) {
          using O = typename decltype(ops)::Type;
          if (x < streamed_) {
            ConvertBlock<O, kShape, true>(lines, x);
          } else {
            ConvertBlock<O, kShape, false>(lines, x);
          }
        },
        ordinary);
  }

 private:
  template <class O, bool kStream>
  static void Store(uint8_t* dst, typename O::Luma y, typename O::Chroma u, typename O::Chroma v) {
    if constexpr (kStream) {
      O::StreamPixels(dst, y, u, v);
    } else {
      O::StorePixels(dst, y, u, v);
    }
  }

  template <class O, SectionShape kShape, bool kStream>
  void ConvertBlock(const Yuy2Section& lines, int32_t x) const {
    using Chroma = typename O::Chroma;
    const ptrdiff_t chromaX = x / 2;
    Chroma u = O::LoadChroma(lines.u[1] + chromaX);
    Chroma v = O::LoadChroma(lines.v[1] + chromaX);
    if (ChromaIsBlended(kShape)) {
      u = Blend<O>(O::LoadChroma(lines.u[0] + chromaX), u,
                   O::Average(u, O::LoadChroma(lines.u[2] + chromaX)));
      v = Blend<O>(O::LoadChroma(lines.v[0] + chromaX), v,
                   O::Average(v, O::LoadChroma(lines.v[2] + chromaX)));
    }
    typename O::Luma luma[2] = {};
    Lines<O, kShape>(lines, x, luma);
    const WideBrighten<O>& bright = brighten_.template For<O>();
    const ptrdiff_t out = 2 * static_cast<ptrdiff_t>(x);
    Store<O, kStream>(lines.dst[0] + out, bright(luma[0]), u, v);
    if (HasBottomLine(kShape)) Store<O, kStream>(lines.dst[1] + out, bright(luma[1]), u, v);
  }

  // avg(avg(outer, own), sharedAverage), where sharedAverage is avg(own,
  // other neighbour): for luma the average of the pair's two lines, computed
  // once for both of them.
  template <class O, class Vector>
  static Vector Blend(Vector outer, Vector own, Vector sharedAverage) {
    return O::Average(O::Average(outer, own), sharedAverage);
  }

  // Luma of the block at x of the section's top and bottom line, before the
  // offset.
  template <class O, SectionShape kShape>
  static void Lines(const Yuy2Section& lines, int32_t x, typename O::Luma result[2]) {
    using Luma = typename O::Luma;
    const Luma top = O::LoadLuma(lines.luma[1] + x);
    result[0] = top;
    if (!HasBottomLine(kShape)) return;
    const Luma bottom = O::LoadLuma(lines.luma[2] + x);
    result[1] = bottom;
    if (!TopIsBlended(kShape) && !BottomIsBlended(kShape)) return;
    const Luma pair = O::Average(top, bottom);
    if (TopIsBlended(kShape)) result[0] = Blend<O>(O::LoadLuma(lines.luma[0] + x), top, pair);
    if (BottomIsBlended(kShape)) result[1] = Blend<O>(O::LoadLuma(lines.luma[3] + x), bottom, pair);
  }

  int32_t width_;
  int32_t streamed_;
  WideLineBrighten<Ops> brighten_;
};

}  // namespace idsp

#endif  // IDSP_YUY2_YUY2_BLOCKS_WIDE_H
