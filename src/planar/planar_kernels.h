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
#include "core/streaming.h"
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

// What a blend block is built from: the brightness offset, and the source
// bytes the next output line reads first (the line below the current one's
// lower neighbour, or that neighbour on the last line), aheadBytes of them.
struct BlendStep {
  int32_t lumaOffset;
  const uint8_t* ahead;
  ptrdiff_t aheadBytes;
};

// The blend of a block, then brightened. Each step of the line loop asks for
// the cache lines under it in the line ahead: the lines above and at the
// output line are still in the cache from the lines before, so the line
// below is the only one read from memory, and without the hint the processor
// fetched it late.
template <BrightnessStep kStep, bool kStream>
struct BlendBlocks {
  template <class O>
  struct Block : simd::BlockShape<O, O::kBytes, 1, 4, kStream> {
    using Vec = typename O::Vec;
    explicit Block(BlendStep step)
        : ahead(step.ahead), aheadBytes(step.aheadBytes), bright(step.lumaOffset) {}
    void Ahead(ptrdiff_t x) const {
      constexpr int32_t kStepBytes = PlaneBlock<O>::kUnroll * O::kBytes;
      if (x + kStepBytes > aheadBytes) return;
      for (int32_t at = 0; at < kStepBytes; at += kCacheLineBytes) O::Prefetch(ahead + x + at);
    }
    template <class Stores>
    void Run(const BlendedPlaneLine& lines, ptrdiff_t x) const {
      Stores::Put(lines.out[0] + x,
                  bright(simd::QuarterBlend<O>(O::Load(lines.luma[0] + x),
                                               O::Load(lines.luma[1] + x),
                                               O::Load(lines.luma[2] + x))));
    }
    const uint8_t* ahead;
    ptrdiff_t aheadBytes;
    simd::OneStepBrightness<O, kStep> bright;
  };
};

// The deinterlacers stream planes of this many bytes or more. The rule is
// the plane's, as the filter sees one plane at a time: a 3840x2160 luma
// plane (8.3 MB) blended a quarter faster streamed, warm and cold, where a
// 1920x1080 one (2.1 MB) took 1.5x the time in the cache.
constexpr int64_t kStreamedPlaneBytes = int64_t{6} << 20;

template <class Wide, class...>
struct WidestOfList {
  using Type = Wide;
};
template <class... Widths>
using WidestOf = typename WidestOfList<Widths...>::Type;

template <class... Widths>
struct Kernels {
  // A line of a copy or brightening block. A line of a wide block or more
  // whose output does not overlap its source ends on one more wide block over
  // its last bytes (simd::ConvertLineOverlappingEnd), which writes some of
  // them again with the values they have (each output byte is a function of
  // the source byte under it): at 720 and 360 bytes a line, the call for the
  // narrower blocks took a tenth of the time of a field separation. Streamed
  // lines keep the line helper's ends, which keep the streamed cache lines
  // whole.
  template <template <class> class Block>
  static void RunLightLine(const PlaneLine& line, int32_t width, int32_t lumaOffset) {
    using Wide = WidestOf<Widths...>;
    if constexpr (!Block<Wide>::kStreams) {
      const uintptr_t out = reinterpret_cast<uintptr_t>(line.out[0]);
      const uintptr_t in = reinterpret_cast<uintptr_t>(line.luma[0]);
      const bool apart = out + static_cast<uintptr_t>(width) <= in ||
                         in + static_cast<uintptr_t>(width) <= out;
      if (width >= Block<Wide>::kPixels && apart) {
        simd::ConvertLineOverlappingEnd<Block, Wide>(line, width, lumaOffset);
        return;
      }
    }
    simd::ConvertLine<Block, Widths...>(line, width, lumaOffset);
  }

  template <template <class> class Block>
  static void RunPlane(const PlaneRun& run, int32_t lumaOffset) {
    if (run.width <= 0) return;
    uint8_t* dst = run.dst;
    const uint8_t* src = run.src;
    for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
      RunLightLine<Block>(PlaneLine{{src}, {}, {dst}}, run.width, lumaOffset);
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

  // The lines in source order, every one by the same code: with a loop per
  // field line of a pair the source out of the cache took 1.2-1.5x the time
  // at 1920x1080 (the processor's prefetcher follows a stream per load
  // instruction, and each loop saw every other line). With readAhead each
  // line first asks for every cache line of the line two below it, the same
  // line of the next pair: hints spread over the line loop, a step ahead as
  // the deinterlacers have them, gained less.
  template <template <class> class Block>
  static void SeparatePairs(const FieldRun& run, int32_t lumaOffset) {
    using Wide = WidestOf<Widths...>;
    const uint8_t* src = run.src;
    const int32_t lines = 2 * run.pairs;
    for (int32_t line = 0; line < lines; ++line, src += run.srcPitch) {
      uint8_t* const dst = run.dst + (line >> 1) * run.dstPitch + (line & 1) * run.fieldOffset;
      if (run.readAhead && line + 2 < lines) {
        const uint8_t* ahead = src + 2 * run.srcPitch;
        for (int32_t at = 0; at < run.width; at += kCacheLineBytes) Wide::Prefetch(ahead + at);
      }
      RunLightLine<Block>(PlaneLine{{src}, {}, {dst}}, run.width, lumaOffset);
    }
  }

  // The pairs by the blocks of Copy and Brighten, the copy of lines of
  // kStringMoveBytes or more by string moves.
  template <template <class> class CopyWith, template <class> class BrightenWith>
  static void SeparateWith(const FieldRun& run, int32_t lumaOffset) {
    if (run.width <= 0) return;
    if (lumaOffset != 0) {
      SeparatePairs<BrightenWith>(run, lumaOffset);
    } else if (run.width >= kStringMoveBytes) {
      for (int32_t k = 0; k < run.pairs; ++k) CopyPlaneByStringMoves(LinePair(run, k));
    } else {
      SeparatePairs<CopyWith>(run, 0);
    }
  }

  static void SeparateFields(const FieldRun& run, int32_t lumaOffset) {
    SeparateWith<CopyBlock, BrightenBlock>(run, lumaOffset);
  }

  static void Brighten(const PlaneRun& run, int32_t lumaOffset) {
    RunPlane<BrightenBlock>(run, lumaOffset);
  }

  // Lines that follow each other without a gap in the source and in the
  // destination go as one line (Joined): the samples above and below each
  // sample are then one pitch before and after it in that line too, so the
  // bytes are the same, and the line ends (a call, narrower blocks, a staged
  // tail) come once per plane instead of once per line.
  template <template <class> class Block>
  static void RunInterior(const PlaneRun& run, int32_t lumaOffset) {
    if (run.width <= 0) return;
    const PlaneRun joined = Joined(run);
    if (joined.lines != run.lines) {
      BlendJoined<Block>(joined, run.srcPitch, lumaOffset);
      return;
    }
    uint8_t* dst = run.dst;
    const uint8_t* src = run.src;
    for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
      const uint8_t* below = src + run.srcPitch;
      // The last line reads ahead in its own lower neighbour: the line after
      // that is outside the plane.
      const BlendStep step{lumaOffset, line + 1 < run.lines ? below + run.srcPitch : below,
                           run.width};
      simd::ConvertLine<Block, Widths...>(
          BlendedPlaneLine{{src - run.srcPitch, src, below}, {}, {dst}}, run.width, step);
    }
  }

  // A joined run, its bytes before the first cache line of the output on
  // their own, so that the blocks of the rest neither load nor store across
  // cache lines (of 720-byte lines, every other block did) and may stream;
  // it reads ahead until a line before the end of the plane.
  template <template <class> class Block>
  static void BlendJoined(const PlaneRun& joined, ptrdiff_t pitch, int32_t lumaOffset) {
    const auto blend = [&](int32_t from, int32_t bytes) {
      const uint8_t* src = joined.src + from;
      const uint8_t* below = src + pitch;
      simd::ConvertLine<Block, Widths...>(
          BlendedPlaneLine{{src - pitch, src, below}, {}, {joined.dst + from}}, bytes,
          BlendStep{lumaOffset, below + pitch, joined.width - from - pitch});
    };
    const int32_t misalignment =
        static_cast<int32_t>(reinterpret_cast<uintptr_t>(joined.dst) % kCacheLineBytes);
    const int32_t toCacheLine = misalignment == 0 ? 0 : kCacheLineBytes - misalignment;
    const int32_t head = toCacheLine < joined.width ? toCacheLine : joined.width;
    if (head > 0) blend(0, head);
    if (joined.width > head) blend(head, joined.width - head);
  }

  template <bool kStream>
  static void BlendWith(const PlaneRun& run, int32_t lumaOffset) {
    WithBrightnessStep(lumaOffset, [&](auto step) {
      RunInterior<BlendBlocks<decltype(step)::value, kStream>::template Block>(run, lumaOffset);
    });
  }

  // Large planes stream their whole blocks; the MMX kernels have no
  // streaming store.
  static void BlendInterior(const PlaneRun& run, int32_t lumaOffset) {
    using Wide = WidestOf<Widths...>;
    if constexpr (Wide::kBytes >= 16) {
      if (int64_t{run.width} * run.lines >= kStreamedPlaneBytes) {
        BlendWith<true>(run, lumaOffset);
        Wide::Fence();
        return;
      }
    }
    BlendWith<false>(run, lumaOffset);
  }

  static void CopyStreaming(const PlaneRun& run) {
    CopyLines<Streamed<CopyBlock>::template Of>(run);
  }

  static void BrightenStreaming(const PlaneRun& run, int32_t lumaOffset) {
    RunPlane<Streamed<BrightenBlock>::template Of>(run, lumaOffset);
  }

  static void SeparateFieldsStreaming(const FieldRun& run, int32_t lumaOffset) {
    SeparateWith<Streamed<CopyBlock>::template Of, Streamed<BrightenBlock>::template Of>(
        run, lumaOffset);
  }

  static constexpr PlaneKernels kStreamingTable{&CopyStreaming,
                                                &BrightenStreaming,
                                                &BlendInterior,
                                                &SeparateFieldsStreaming,
                                                nullptr,
                                                &WidestOf<Widths...>::Fence,
                                                nullptr};
  // The chroma cut is the including file's to give (WithChromaCut).
  static constexpr PlaneKernels kTable{&Copy,           &Brighten,        &BlendInterior,
                                       &SeparateFields, &kStreamingTable, nullptr,
                                       nullptr};
};

}  // namespace
}  // namespace idsp

#endif  // IDSP_PLANAR_PLANAR_KERNELS_H
