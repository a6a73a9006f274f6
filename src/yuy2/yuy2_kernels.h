// The SIMD YUY2 kernels, written once over the vector operations of any width
// (MMX and SSE on 64-bit registers, SSE2, AVX2): Y0 U Y1 V pairs, each luma
// byte beside the U or V sample of its pixel pair. The plain kernel brightens
// luma and repeats its chroma row; the deinterlacing ones blend with nested
// rounding byte averages, luma then brightened.
// Only files compiled with SIMD flags include this header.
#ifndef IDSP_YUY2_YUY2_KERNELS_H
#define IDSP_YUY2_YUY2_KERNELS_H

#include <stddef.h>
#include <stdint.h>

#include "simd/line.h"
#include "simd/pixel_ops.h"
#include "yuy2/yuy2_rows.h"

namespace idsp {
namespace {

// On 64-bit registers a block of a line is two vectors of luma, so that the
// chroma of its 16 pixels fills a whole register; wider ones take one vector
// of luma and half a vector of each chroma plane.
template <class O>
constexpr int kLumaVectors = O::kBytes == 8 ? 2 : 1;

// What a kernel is built from: the brightness offset, and the rows that the
// section after this one reads first (null where none), for a hint to the
// processor to start loading them.
struct SectionParams {
  int32_t lumaOffset;
  const uint8_t* ahead[4];
};

// Where SectionParams::ahead of an interior pair points: the two luma lines
// and the U and V rows that the next pair reads and this one does not.
constexpr int kAheadTop = 0;
constexpr int kAheadBottom = 1;
constexpr int kAheadU = 2;
constexpr int kAheadV = 3;

// The pixels of a luma vector, Y U Y V: each luma byte with its pixel's
// chroma byte, the two output vectors in the order of the pixels.
template <class O, class Stores>
void StorePixels(uint8_t* out, typename O::Vec luma, typename O::Vec chroma) {
  O::template StoreLanePairs<Stores>(out, O::InterleaveLow8(luma, chroma),
                                     O::InterleaveHigh8(luma, chroma), O::kBytes);
}

// The block's kPixels / 2 chroma samples of a row.
template <class O>
typename O::Half LoadChroma(const uint8_t* row) {
  if constexpr (kLumaVectors<O> == 1) {
    return O::LoadHalf(row);
  } else {
    return O::Load(row);
  }
}

// The chroma of a block, U and V interleaved: one vector for each of its
// luma vectors.
template <class O>
void InterleaveChroma(typename O::Half u, typename O::Half v,
                      typename O::Vec (&chroma)[kLumaVectors<O>]) {
  if constexpr (kLumaVectors<O> == 1) {
    chroma[0] = O::InterleaveHalves(u, v);
  } else {
    chroma[0] = O::InterleaveLow8(u, v);
    chroma[1] = O::InterleaveHigh8(u, v);
  }
}

// Plain: the luma of a line brightened beside its chroma rows, by the one
// saturating step of the offset's direction. A line of 128-bit blocks runs
// two blocks a step: 4-10 % faster in the cache for the SSE2 class. MMX
// measured 1.15x slower so out of the cache at 720x576, AVX2 the same either
// way.
template <bool kStream, BrightnessStep kStep>
struct PackedLineBlocks {
  template <class O>
  struct Block : simd::BlockShape<O, kLumaVectors<O> * O::kBytes, 2, O::kBytes == 16 ? 2 : 1,
                                  kStream> {
    using Vec = typename O::Vec;
    using Half = typename O::Half;
    static constexpr int kVectors = kLumaVectors<O>;

    explicit Block(SectionParams params) : bright(params.lumaOffset) {}

    template <class Stores>
    void Run(const Yuy2Section& lines, ptrdiff_t x) const {
      const Half u = LoadChroma<O>(lines.chroma[kURows + kOwnRow] + (x >> 1));
      const Half v = LoadChroma<O>(lines.chroma[kVRows + kOwnRow] + (x >> 1));
      Vec chroma[kVectors];
      InterleaveChroma<O>(u, v, chroma);
      for (int i = 0; i < kVectors; ++i) {
        const ptrdiff_t at = x + i * O::kBytes;
        StorePixels<O, Stores>(lines.out[0] + 2 * at, bright(O::Load(lines.luma[kOwnLine] + at)),
                               chroma[i]);
      }
    }

    simd::OneStepBrightness<O, kStep> bright;
  };
};

// The chroma row of a deinterlaced line pair: whole vectors of U and of V
// samples blended, then interleaved, two vectors of pixels a block, into the
// walk's row buffer (which stays in the first-level cache: it never
// streams). No hint at the rows of the next pair: one every block took
// 1.03x the time at 720x576 in the cache and 1.1x out of it (AVX2), the
// processor's own prefetch already following the rows.
template <class O>
struct PairChromaBlock : simd::BlockShape<O, 2 * O::kBytes, 1> {
  using Vec = typename O::Vec;

  explicit PairChromaBlock(SectionParams) {}

  template <class Stores>
  void Run(const Yuy2Section& lines, ptrdiff_t x) const {
    const Vec u = Blend(lines, kURows, x >> 1);
    const Vec v = Blend(lines, kVRows, x >> 1);
    O::template StoreLanePairs<simd::OrdinaryStores<O>>(
        lines.out[0] + x, O::InterleaveLow8(u, v), O::InterleaveHigh8(u, v), O::kBytes);
  }

  static Vec Blend(const Yuy2Section& lines, int rows, ptrdiff_t at) {
    const Vec own = O::Load(lines.chroma[rows + kOwnRow] + at);
    return simd::NestedAverage<O>(O::Load(lines.chroma[rows + kRowAbove] + at), own,
                                  O::Average(own, O::Load(lines.chroma[rows + kRowBelow] + at)));
  }
};

// A deinterlaced line: its luma blended with the lines above and below, then
// brightened, beside the pair's chroma row. No hint at the line the next
// line reads first, for the same reason as the pair's chroma.
template <bool kStream>
struct BlendedLineBlocks {
  template <class O>
  struct Block : simd::BlockShape<O, kLumaVectors<O> * O::kBytes, 2, 1, kStream> {
    using Vec = typename O::Vec;
    static constexpr int kVectors = kLumaVectors<O>;

    explicit Block(SectionParams params) : bright(simd::BrightnessOf<O>(params.lumaOffset)) {}

    template <class Stores>
    void Run(const Yuy2Section& lines, ptrdiff_t x) const {
      for (int i = 0; i < kVectors; ++i) {
        const ptrdiff_t at = x + i * O::kBytes;
        const Vec own = O::Load(lines.luma[kOwnLine] + at);
        const Vec blended =
            simd::NestedAverage<O>(O::Load(lines.luma[kLineAbove] + at), own,
                                   O::Average(own, O::Load(lines.luma[kLineBelow] + at)));
        StorePixels<O, Stores>(lines.out[0] + 2 * at, bright(blended),
                               O::Load(lines.luma[kPairChromaRow] + at));
      }
    }

    simd::SaturatingDelta<O> bright;
  };
};

// A deinterlaced interior line pair in one pass: per block the chroma of both
// planes blended once, the average of the pair's two lines shared by their
// blends, both lines brightened and written. Each step of the line loop (a
// cache line of luma) hints at the rows the next pair reads and this one
// does not.
template <BrightnessStep kStep, bool kStream>
struct InteriorPairBlocks {
  template <class O>
  struct Block
      : simd::BlockShape<O, kLumaVectors<O> * O::kBytes, 2,
                         kCacheLineBytes / (kLumaVectors<O> * O::kBytes), kStream> {
    using Vec = typename O::Vec;
    using Half = typename O::Half;
    static constexpr int kVectors = kLumaVectors<O>;

    explicit Block(SectionParams params)
        : bright(params.lumaOffset),
          ahead{params.ahead[0], params.ahead[1], params.ahead[2], params.ahead[3]} {}

    // A cache line of a chroma row serves two steps.
    void Ahead(ptrdiff_t x) const {
      O::Prefetch(ahead[kAheadTop] + x);
      O::Prefetch(ahead[kAheadBottom] + x);
      if ((x & kCacheLineBytes) == 0) {
        O::Prefetch(ahead[kAheadU] + (x >> 1));
        O::Prefetch(ahead[kAheadV] + (x >> 1));
      }
    }

    template <class Stores>
    void Run(const Yuy2Section& lines, ptrdiff_t x) const {
      const Half u = Chroma(lines, kURows, x >> 1);
      const Half v = Chroma(lines, kVRows, x >> 1);
      Vec chroma[kVectors];
      InterleaveChroma<O>(u, v, chroma);
      for (int i = 0; i < kVectors; ++i) {
        const ptrdiff_t at = x + i * O::kBytes;
        const Vec top = O::Load(lines.luma[kPairTop] + at);
        const Vec bottom = O::Load(lines.luma[kPairBottom] + at);
        const Vec pair = O::Average(top, bottom);
        const Vec topBlend =
            simd::NestedAverage<O>(O::Load(lines.luma[kPairAbove] + at), top, pair);
        const Vec bottomBlend =
            simd::NestedAverage<O>(O::Load(lines.luma[kPairBelow] + at), bottom, pair);
        StorePixels<O, Stores>(lines.out[0] + 2 * at, bright(topBlend), chroma[i]);
        StorePixels<O, Stores>(lines.out[1] + 2 * at, bright(bottomBlend), chroma[i]);
      }
    }

    static Half Chroma(const Yuy2Section& lines, int rows, ptrdiff_t at) {
      const Half own = LoadChroma<O>(lines.chroma[rows + kOwnRow] + at);
      return simd::NestedAverage<O>(
          LoadChroma<O>(lines.chroma[rows + kRowAbove] + at), own,
          O::Average(own, LoadChroma<O>(lines.chroma[rows + kRowBelow] + at)));
    }

    simd::OneStepBrightness<O, kStep> bright;
    const uint8_t* ahead[4];
  };
};

// The row that follows own and below at the same pitch: where the next
// section starts reading. Formed in integers: at the frame's end it lies past
// the source, which a hint may name but a pointer may not.
inline const uint8_t* RowAfter(const uint8_t* own, const uint8_t* below) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(below);
  return reinterpret_cast<const uint8_t*>(2 * at - reinterpret_cast<uintptr_t>(own));
}

// The kernel tables of one instruction set: blocks of Wide, the ends of lines
// in the Narrower widths; the lines stream where kStream.
template <bool kStream, class Wide, class... Narrower>
struct Yuy2KernelsOf {
  // The line ends on a whole block over its last pixel
  // (simd::ConvertLineOverlappingEnd), as the deinterlaced lines end. That
  // block starts on a pixel pair only in a line of even width; odd widths,
  // streamed lines and lines shorter than a block go through the line helper.
  template <BrightnessStep kStep>
  static void PackLineWith(const Yuy2Section& section, int32_t width, const SectionParams& params) {
    using Blocks = PackedLineBlocks<kStream, kStep>;
    if constexpr (!kStream) {
      if (width >= Blocks::template Block<Wide>::kPixels && width % 2 == 0) {
        simd::ConvertLineOverlappingEnd<Blocks::template Block, Wide>(section, width, params);
        return;
      }
    }
    simd::ConvertLine<Blocks::template Block, Wide, Narrower...>(section, width, params);
  }
  static void PackLine(const Yuy2Section& section, int32_t width, int32_t lumaOffset) {
    const SectionParams params{lumaOffset, {}};
    WithBrightnessStep(lumaOffset, [&](auto step) {
      PackLineWith<decltype(step)::value>(section, width, params);
    });
  }
  // The row ends on a whole block over its last chroma sample
  // (simd::ConvertLineOverlappingEnd over the width rounded up to a pixel
  // pair): the row buffer is the walk's own, so its last pixel pair may be
  // written whole, and a staged block at the end of every pair took a fifth
  // of the time at 720x576. Rows shorter than a block go through the line
  // helper.
  static void BlendPairChroma(const Yuy2Section& section, int32_t width, int32_t lumaOffset) {
    const SectionParams params{lumaOffset, {}};
    const ptrdiff_t pairs = (static_cast<ptrdiff_t>(width) + 1) & ~ptrdiff_t{1};
    if (pairs >= PairChromaBlock<Wide>::kPixels) {
      simd::ConvertLineOverlappingEnd<PairChromaBlock, Wide>(section, pairs, params);
    } else {
      simd::ConvertLine<PairChromaBlock, Wide, Narrower...>(section, width, params);
    }
  }
  // The line ends on a whole block over its last pixel
  // (simd::ConvertLineOverlappingEnd): at 720x576 the narrower block that
  // the line helper ends with took a tenth of the deinterlacer's time in the
  // cache and out of it. Streamed lines (their blocks go out with
  // streaming stores from the line's first whole cache line) and lines
  // shorter than a block go through the line helper.
  static void BlendLine(const Yuy2Section& section, int32_t width, int32_t lumaOffset) {
    const SectionParams params{lumaOffset, {}};
    using Blocks = BlendedLineBlocks<kStream>;
    if constexpr (!kStream) {
      if (width >= Blocks::template Block<Wide>::kPixels) {
        simd::ConvertLineOverlappingEnd<Blocks::template Block, Wide>(section, width, params);
        return;
      }
    }
    simd::ConvertLine<Blocks::template Block, Wide, Narrower...>(section, width, params);
  }

  static void BlendInteriorPair(const Yuy2Section& section, int32_t width, int32_t lumaOffset) {
    const uint8_t* const nextTop = RowAfter(section.luma[kPairBottom], section.luma[kPairBelow]);
    const SectionParams params{
        lumaOffset,
        {nextTop, RowAfter(section.luma[kPairBelow], nextTop),
         RowAfter(section.chroma[kURows + kOwnRow], section.chroma[kURows + kRowBelow]),
         RowAfter(section.chroma[kVRows + kOwnRow], section.chroma[kVRows + kRowBelow])}};
    WithBrightnessStep(lumaOffset, [&](auto step) {
      BlendInteriorPairWith<decltype(step)::value>(section, width, params);
    });
  }
  template <BrightnessStep kStep>
  static void BlendInteriorPairWith(const Yuy2Section& section, int32_t width,
                                    SectionParams params) {
    simd::ConvertLine<InteriorPairBlocks<kStep, kStream>::template Block, Wide, Narrower...>(
        section, width, params);
  }

  static constexpr Yuy2Kernels Pack(void (*finish)(), const Yuy2Kernels* streaming = nullptr) {
    return {{&PackLine, nullptr, nullptr, nullptr}, finish, streaming};
  }
  // Interior pairs in one pass: on 64-bit registers in every frame, on wider
  // ones in frames of kPairedOutputBytes or more (yuy2_rows.h), streamed in
  // all of those with streamedPairs.
  static constexpr Yuy2Kernels Deinterlace(void (*finish)(),
                                           const Yuy2Kernels* streaming = nullptr,
                                           bool streamedPairs = false) {
    return {{nullptr, &BlendPairChroma, &BlendLine, &BlendInteriorPair},
            finish,
            streaming,
            Wide::kBytes == 8 ? 0 : kPairedOutputBytes,
            streamedPairs};
  }
};

}  // namespace
}  // namespace idsp

#endif  // IDSP_YUY2_YUY2_KERNELS_H
