// The SIMD plane kernels, written once over the vector operations of any
// width: Kernels<Wide, Narrower...>::kTable is the kernel table of the
// instruction set whose ops header the including file has, with blocks of
// Wide and line ends in the Narrower widths. Only files compiled with SIMD
// flags include this header.
#ifndef IDSP_PLANAR_PLANAR_KERNELS_H
#define IDSP_PLANAR_PLANAR_KERNELS_H

#include <stddef.h>
#include <stdint.h>

#include "core/brightness.h"
#include "planar/planar_rows.h"
#include "simd/line.h"
#include "simd/pixel_ops.h"

namespace idsp {
namespace {

using PlaneLine = simd::LineSet<1, 0, 1>;
using BlendedPlaneLine = simd::LineSet<3, 0, 1>;  // the source lines above, at and below

// Bytes of a plane, a block a vector; the light kernels run four blocks a step.
template <class O>
using PlaneBlock = simd::BlockShape<O, O::kBytes, 1, 4>;

template <class O>
struct CopyBlock : PlaneBlock<O> {
  explicit CopyBlock(int32_t) {}
  template <class Stores>
  void Run(const PlaneLine& lines, ptrdiff_t x) const {
    Stores::Put(lines.out[0] + x, O::Load(lines.luma[0] + x));
  }
};

template <class O>
struct BrightenBlock : PlaneBlock<O> {
  explicit BrightenBlock(int32_t lumaOffset) : bright(simd::BrightnessOf<O>(lumaOffset)) {}
  template <class Stores>
  void Run(const PlaneLine& lines, ptrdiff_t x) const {
    Stores::Put(lines.out[0] + x, bright(O::Load(lines.luma[0] + x)));
  }
  simd::SaturatingDelta<O> bright;
};

// Block<O> with its whole blocks streamed where a line starts on a cache
// line (simd/line.h).
template <template <class> class Block>
struct Streamed {
  template <class O>
  struct Of : Block<O> {
    using Block<O>::Block;
    static constexpr bool kStreams = true;
  };
};

template <class O>
struct BlendBlock : PlaneBlock<O> {
  explicit BlendBlock(int32_t) {}
  template <class Stores>
  void Run(const BlendedPlaneLine& lines, ptrdiff_t x) const {
    O::Store(lines.out[0] + x, Blend(lines, x));
  }
  static typename O::Vec Blend(const BlendedPlaneLine& lines, ptrdiff_t x) {
    return simd::QuarterBlend<O>(O::Load(lines.luma[0] + x), O::Load(lines.luma[1] + x),
                                 O::Load(lines.luma[2] + x));
  }
};

template <class O>
struct BrightBlendBlock : BrightenBlock<O> {
  using BrightenBlock<O>::BrightenBlock;
  template <class Stores>
  void Run(const BlendedPlaneLine& lines, ptrdiff_t x) const {
    O::Store(lines.out[0] + x, this->bright(BlendBlock<O>::Blend(lines, x)));
  }
};

template <class Wide, class...>
struct WidestOfList {
  using Type = Wide;
};
template <class... Widths>
using WidestOf = typename WidestOfList<Widths...>::Type;

template <class... Widths>
struct Kernels {
  template <template <class> class Block>
  static void RunPlane(const PlaneRun& run, int32_t lumaOffset) {
    if (run.width <= 0) return;
    uint8_t* dst = run.dst;
    const uint8_t* src = run.src;
    for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
      simd::ConvertLine<Block, Widths...>(PlaneLine{{src}, {}, {dst}}, run.width, lumaOffset);
    }
  }

  // Lines of kStringMoveBytes or more by string moves (planar_rows.h).
  template <template <class> class Block>
  static void CopyLines(const PlaneRun& run) {
    if (run.width >= kStringMoveBytes) {
      CopyPlaneByStringMoves(run);
    } else {
      RunPlane<Block>(run, 0);
    }
  }

  static void Copy(const PlaneRun& run) { CopyLines<CopyBlock>(run); }

  static void Brighten(const PlaneRun& run, int32_t lumaOffset) {
    RunPlane<BrightenBlock>(run, lumaOffset);
  }

  template <template <class> class Block>
  static void RunInterior(const PlaneRun& run, int32_t lumaOffset) {
    if (run.width <= 0) return;
    uint8_t* dst = run.dst;
    const uint8_t* src = run.src;
    for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
      simd::ConvertLine<Block, Widths...>(
          BlendedPlaneLine{{src - run.srcPitch, src, src + run.srcPitch}, {}, {dst}}, run.width,
          lumaOffset);
    }
  }

  // No brightness pass at all at offset 0.
  static void BlendInterior(const PlaneRun& run, int32_t lumaOffset) {
    if (LimitLumaOffset(lumaOffset) == 0) {
      RunInterior<BlendBlock>(run, lumaOffset);
    } else {
      RunInterior<BrightBlendBlock>(run, lumaOffset);
    }
  }

  static void CopyStreaming(const PlaneRun& run) {
    CopyLines<Streamed<CopyBlock>::template Of>(run);
  }

  static void BrightenStreaming(const PlaneRun& run, int32_t lumaOffset) {
    RunPlane<Streamed<BrightenBlock>::template Of>(run, lumaOffset);
  }

  static constexpr PlaneKernels kStreamingTable{&CopyStreaming, &BrightenStreaming, &BlendInterior,
                                                nullptr, &WidestOf<Widths...>::Fence};
  static constexpr PlaneKernels kTable{&Copy, &Brighten, &BlendInterior, &kStreamingTable, nullptr};
};

}  // namespace
}  // namespace idsp

#endif  // IDSP_PLANAR_PLANAR_KERNELS_H
