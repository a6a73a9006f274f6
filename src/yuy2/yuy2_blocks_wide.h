// The YUY2 kernels of the wide instruction sets, written once for every vector
// width: the plain pack of the MMX class and the deinterlacing blend of the SSE
// class (nested rounding byte averages, brightened afterwards), each on blocks
// of Ops::kPixels pixels, with the walks and the staged tails of every class.
//
// Ops, defined in the file of one instruction set (inside an unnamed
// namespace, so that every template instantiated here with it is that file's
// own, compiled with its flags only), provides:
//   kPixels                    pixels per block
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

template <class Ops>
class WidePackKernel {
 public:
  WidePackKernel(int32_t width, int32_t lumaOffset) : width_(width), brighten_(lumaOffset) {}

  template <SectionShape kShape>
  void Run(const Yuy2Section& section) const {
    static_assert(kShape == SectionShape::kSingleLine, "the plain walk converts single lines");
    RunBlocks<Ops::kPixels>(section, width_, [this](const Yuy2Section& lines, int32_t x) {
      Ops::StorePixels(lines.dst[0] + 2 * static_cast<ptrdiff_t>(x),
                       brighten_(Ops::LoadLuma(lines.luma[1] + x)),
                       Ops::LoadChroma(lines.u[1] + x / 2), Ops::LoadChroma(lines.v[1] + x / 2));
    });
  }

 private:
  int32_t width_;
  WideBrighten<Ops> brighten_;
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
  using Luma = typename Ops::Luma;
  using Chroma = typename Ops::Chroma;

  WideDeintKernel(int32_t width, int32_t lumaOffset)
      : width_(width), streamed_(StreamedPixels(width, Ops::kPixels, 2)), brighten_(lumaOffset) {}

  template <SectionShape kShape>
  void Run(const Yuy2Section& section) const {
    const auto ordinary = [this](const Yuy2Section& lines, int32_t x) {
      ConvertBlock<kShape, false>(lines, x);
    };
    if (!StartsCacheLine(section.dst[0]) ||
        (section.dst[1] != nullptr && !StartsCacheLine(section.dst[1]))) {
      RunBlocks<Ops::kPixels>(section, width_, ordinary);
      return;
    }
    RunBlocks<Ops::kPixels>(
        section, width_,
        [this](const Yuy2Section& lines, int32_t x) {
          if (x < streamed_) {
            ConvertBlock<kShape, true>(lines, x);
          } else {
            ConvertBlock<kShape, false>(lines, x);
          }
        },
        ordinary);
  }

 private:
  template <bool kStream>
  static void Store(uint8_t* dst, Luma y, Chroma u, Chroma v) {
    if (kStream) {
      Ops::StreamPixels(dst, y, u, v);
    } else {
      Ops::StorePixels(dst, y, u, v);
    }
  }

  template <SectionShape kShape, bool kStream>
  void ConvertBlock(const Yuy2Section& lines, int32_t x) const {
    const ptrdiff_t chromaX = x / 2;
    Chroma u = Ops::LoadChroma(lines.u[1] + chromaX);
    Chroma v = Ops::LoadChroma(lines.v[1] + chromaX);
    if (ChromaIsBlended(kShape)) {
      u = Blend(Ops::LoadChroma(lines.u[0] + chromaX), u,
                Ops::Average(u, Ops::LoadChroma(lines.u[2] + chromaX)));
      v = Blend(Ops::LoadChroma(lines.v[0] + chromaX), v,
                Ops::Average(v, Ops::LoadChroma(lines.v[2] + chromaX)));
    }
    Luma luma[2] = {};
    Lines<kShape>(lines, x, luma);
    const ptrdiff_t out = 2 * static_cast<ptrdiff_t>(x);
    Store<kStream>(lines.dst[0] + out, brighten_(luma[0]), u, v);
    if (HasBottomLine(kShape)) Store<kStream>(lines.dst[1] + out, brighten_(luma[1]), u, v);
  }

  // avg(avg(outer, own), sharedAverage), where sharedAverage is avg(own,
  // other neighbour): for luma the average of the pair's two lines, computed
  // once for both of them.
  template <class Vector>
  static Vector Blend(Vector outer, Vector own, Vector sharedAverage) {
    return Ops::Average(Ops::Average(outer, own), sharedAverage);
  }

  // Luma of the block at x of the section's top and bottom line, before the
  // offset.
  template <SectionShape kShape>
  static void Lines(const Yuy2Section& lines, int32_t x, Luma result[2]) {
    const Luma top = Ops::LoadLuma(lines.luma[1] + x);
    result[0] = top;
    if (!HasBottomLine(kShape)) return;
    const Luma bottom = Ops::LoadLuma(lines.luma[2] + x);
    result[1] = bottom;
    if (!TopIsBlended(kShape) && !BottomIsBlended(kShape)) return;
    const Luma pair = Ops::Average(top, bottom);
    if (TopIsBlended(kShape)) result[0] = Blend(Ops::LoadLuma(lines.luma[0] + x), top, pair);
    if (BottomIsBlended(kShape)) result[1] = Blend(Ops::LoadLuma(lines.luma[3] + x), bottom, pair);
  }

  int32_t width_;
  int32_t streamed_;
  WideBrighten<Ops> brighten_;
};

}  // namespace idsp

#endif  // IDSP_YUY2_YUY2_BLOCKS_WIDE_H
