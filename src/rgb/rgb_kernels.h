// The wide RGB kernels, written once over the vector operations of any width
// (ops_128.h, ops_256.h), with the arithmetic of the MMX packers: every
// operation works within each 128-bit lane, and only the arrangement of a
// block's samples and the lane stores cross lanes.
//
// A block is O::kBytes pixels of a line, 16 per 128-bit lane: each lane
// holds the luma of 16 of its pixels and, as eight 16-bit lanes, their
// chroma, so that every lane converts its own 16 pixels. Which pixels a lane
// holds is the layout's Order (rgb_layouts.h): in lane order lane k holds
// pixels 16k to 16k + 15; in quad order the pixels are arranged so that the
// layout's stores cross no lanes.
//
// The channels are those of the MMX packers, clamp(floor((Y' * 16 + term) /
// 16), 0, 255), with term the blue or red term or the sum of the two green
// terms (no sum there ever saturates, so the order of the additions does not
// matter). Y' * 16 is a multiple of 16, so the floor equals Y' + (term >> 4):
// the shifted term is a delta of -227 to 225 that the two pixels of a chroma
// sample share, and adding it to Y' with the clamp is an unsigned saturating
// add of its positive part and subtract of its negative part, as for the
// brightness. So after the chroma terms everything runs on bytes, one per
// pixel. Chroma with a sample per pixel (4:4:4) takes the same steps with a
// term per pixel: the block's chroma is loaded and arranged as its luma is,
// and its deltas are packed to bytes instead of doubled.
//
// Only files compiled with SIMD flags include this header; everything here
// has internal linkage.
#ifndef IDSP_RGB_RGB_KERNELS_H
#define IDSP_RGB_RGB_KERNELS_H

#include <stddef.h>
#include <stdint.h>

#include "core/brightness.h"
#include "core/colour_model.h"
#include "rgb/rgb_layouts.h"
#include "rgb/rgb_pixel.h"
#include "rgb/rgb_walks.h"
#include "simd/line.h"
#include "simd/line_set.h"
#include "simd/pixel_ops.h"

namespace idsp {

namespace {

// The delta term >> 4 of each 16-bit lane as its positive and its negative
// part, each 0 to 255.
template <class O>
[[gnu::always_inline]] inline simd::SaturatingDelta<O> DeltaPartsOf(typename O::Vec term) {
  using Vec = typename O::Vec;
  const Vec delta = O::template ShiftRightArithmetic16<4>(term);
  const Vec positive = O::Max16(delta, O::Zero());
  return {positive, O::Subtract16(positive, delta)};
}

// The delta of each chroma sample (one 16-bit lane each) as bytes for both
// pixels of the sample: a part times 257 holds it in both bytes of its lane,
// for pixels 2m and 2m + 1.
template <class O>
[[gnu::always_inline]] inline simd::SaturatingDelta<O> DeltaOf(typename O::Vec term) {
  const simd::SaturatingDelta<O> parts = DeltaPartsOf<O>(term);
  const typename O::Vec bothBytes = O::Splat16(257);
  return {O::MultiplyLow16(parts.add, bothBytes), O::MultiplyLow16(parts.subtract, bothBytes)};
}

// The deltas of a sample per pixel, from the terms of the pixels of the low
// and the high 8 bytes of each lane: packed to a byte each, in pixel order.
template <class O>
[[gnu::always_inline]] inline simd::SaturatingDelta<O> PixelDeltaOf(typename O::Vec low,
                                                                     typename O::Vec high) {
  const simd::SaturatingDelta<O> lowParts = DeltaPartsOf<O>(low);
  const simd::SaturatingDelta<O> highParts = DeltaPartsOf<O>(high);
  return {O::PackUnsigned16(lowParts.add, highParts.add),
          O::PackUnsigned16(lowParts.subtract, highParts.subtract)};
}

// The channel deltas of a block's pixels.
template <class O>
struct Deltas {
  simd::SaturatingDelta<O> blue, green, red;
};

// The blue, green and red terms of centred samples, (s - 128) * 256 per
// 16-bit lane: the high half of its product with a coefficient k is
// floor((s - 128) * k / 256), the term.
template <class O>
struct ChannelTerms {
  typename O::Vec blue, green, red;
};

template <class O>
[[gnu::always_inline]] inline ChannelTerms<O> ChannelTermsOf(typename O::Vec uCentred,
                                                            typename O::Vec vCentred) {
  return {O::MultiplyHigh16(uCentred, O::Splat16(kBlueFromU)),
          O::Add16(O::MultiplyHigh16(uCentred, O::Splat16(kGreenFromU)),
                   O::MultiplyHigh16(vCentred, O::Splat16(kGreenFromV))),
          O::MultiplyHigh16(vCentred, O::Splat16(kRedFromV))};
}

// From the block's U and V samples (in the low 8 bytes of each lane, in the
// layout's order), a sample per pixel pair.
template <class O>
[[gnu::always_inline]] inline Deltas<O> DeltasOf(typename O::Vec u, typename O::Vec v) {
  const ChannelTerms<O> terms = ChannelTermsOf<O>(O::CentredWords(u), O::CentredWords(v));
  return Deltas<O>{DeltaOf<O>(terms.blue), DeltaOf<O>(terms.green), DeltaOf<O>(terms.red)};
}

// From a sample per pixel (all bytes of each lane, in the layout's order).
template <class O>
[[gnu::always_inline]] inline Deltas<O> PixelDeltasOf(typename O::Vec u, typename O::Vec v) {
  const ChannelTerms<O> low = ChannelTermsOf<O>(O::CentredWords(u), O::CentredWords(v));
  const ChannelTerms<O> high =
      ChannelTermsOf<O>(O::CentredHighWords(u), O::CentredHighWords(v));
  return Deltas<O>{PixelDeltaOf<O>(low.blue, high.blue), PixelDeltaOf<O>(low.green, high.green),
                   PixelDeltaOf<O>(low.red, high.red)};
}

// The luma of a block of each of kLines lines, as its sources give it.
template <class O, int kLines>
struct LumaOfLines {
  typename O::Vec line[kLines];
};

// A hint at the next pair's rows under the pixels of a step from x, for the
// blocks whose sources read ahead: a cold frame's source reads then overlap
// the arithmetic instead of waiting on it. A hint per cache line of each
// row, at the blocks that start one: a hint every block cost the SSE2 class
// about 1 % warm.
template <class O>
[[gnu::always_inline]] inline void HintRowsAhead(const RgbSourceRows& rows, ptrdiff_t x) {
  if (x % 64 < O::kBytes) {
    O::Prefetch(rows.luma[0] + x);
    O::Prefetch(rows.luma[1] + x);
  }
  if (x % 128 < O::kBytes) {
    O::Prefetch(rows.chroma[0] + (x >> 1));
    O::Prefetch(rows.chroma[1] + (x >> 1));
  }
}

// What the default-model blocks are built from.
struct RgbParams {
  SaturatingOffset offset;
  // The rows the kernels of a line pair hint at: the next pair's.
  RgbSourceRows ahead;
};

// One block of each of kLines lines that share their chroma, at pixel x: the
// chroma terms once for all of them. Sources gives the block's luma of line i
// and its U and V samples: as they stand, or blended.
template <template <class> class LayoutOf, class Sources>
struct RgbBlocks {
  template <class O>
  struct Block : simd::BlockShape<O, O::kBytes, LayoutOf<O>::kBytesPerPixel, 1, true> {
    explicit Block(RgbParams params)
        : bright{O::Splat8(params.offset.add), O::Splat8(params.offset.subtract)},
          ahead(params.ahead) {}

    void Ahead(ptrdiff_t x) const {
      if constexpr (Sources::kReadsAhead) HintRowsAhead<O>(ahead, x);
    }

    using Order = typename LayoutOf<O>::Order;

    // Inlined into every loop of the line helper, whatever the compiler's
    // size limits: with three loops over the blocks of a line it kept the
    // chroma terms out of line (about 15 % slower).
    template <class Stores>
    [[gnu::always_inline]] void Run(const typename Sources::Lines& lines, ptrdiff_t x) const {
      const typename O::Vec u = Sources::template Chroma<O, Order>(lines, 0, x);
      const typename O::Vec v = Sources::template Chroma<O, Order>(lines, 1, x);
      Deltas<O> deltas;
      if constexpr (Sources::Rate::kPerPixel) {
        deltas = PixelDeltasOf<O>(u, v);
      } else {
        deltas = DeltasOf<O>(u, v);
      }
      const ptrdiff_t out = x * LayoutOf<O>::kBytesPerPixel;
      const LumaOfLines<O, Sources::kLines> source = Sources::template Luma<O>(lines, x);
      for (int i = 0; i < Sources::kLines; ++i) {
        const typename O::Vec luma = bright(Order::Luma(source.line[i]));
        LayoutOf<O>::template Store<Stores>(
            Channels<O>{deltas.blue(luma), deltas.green(luma), deltas.red(luma)},
            lines.out[i] + out);
      }
    }

    simd::SaturatingDelta<O> bright;
    RgbSourceRows ahead;
  };
};

// What the standard-model blocks are built from.
struct StandardParams {
  SaturatingOffset offset;
  const ColourCoefficients* colour;
  // The rows the kernels of a line pair hint at: the next pair's.
  RgbSourceRows ahead;
};

// Two 16-bit coefficients as the 32-bit lane of a multiply-add: low pairs
// with the first word of each pair of samples, high with the second.
constexpr int32_t CoefficientPair(int32_t low, int32_t high) {
  return static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                              (static_cast<uint32_t>(high) << 16));
}

// The bytes 1-2 of every 32-bit lane in both of its 16-bit lanes: a byte
// shuffle's indices for one 128-bit lane, which every lane repeats
// (O::LaneConstant).
struct MiddleWordsTwice {
  alignas(16) uint8_t index[16];
};

constexpr MiddleWordsTwice MakeMiddleWordsTwice() {
  MiddleWordsTwice shuffle{};
  for (int i = 0; i < 16; ++i) shuffle.index[i] = static_cast<uint8_t>(i / 4 * 4 + 1 + i % 2);
  return shuffle;
}

constexpr MiddleWordsTwice kMiddleWordsTwice = MakeMiddleWordsTwice();

// The same blocks in a standard colour model, with the arithmetic of its
// scalar twin (rgb_standard.h): the chroma terms of every sample as 32-bit
// multiply-adds of the samples as they stand plus the bias less 128 times
// the coefficients (so k * (s - 128) + bias), whose bits 8 to 23 are the
// terms floored to six fraction bits, each placed in the two 16-bit lanes of
// its sample's pixels; the luma term of every pixel as the high half of (Y'
// * 256) * luma; their saturating 16-bit sum shifted down and packed to
// bytes with the clamp. Blue's coefficient may not fit 16 bits, so it goes
// as two halves, each paired with the U sample.
template <template <class> class LayoutOf, class Sources, bool kBrightens = true>
struct StandardBlocksOf {
  template <class O>
  struct Block : simd::BlockShape<O, O::kBytes, LayoutOf<O>::kBytesPerPixel, 1, true> {
    using Vec = typename O::Vec;

    explicit Block(StandardParams params)
        : bright{O::Splat8(params.offset.add), O::Splat8(params.offset.subtract)},
          luma(O::Splat16(params.colour->luma)),
          blue(O::Splat32(CoefficientPair(params.colour->blueU / 2,
                                          params.colour->blueU - params.colour->blueU / 2))),
          red(O::Splat32(CoefficientPair(0, params.colour->redV))),
          green(O::Splat32(CoefficientPair(params.colour->greenU, params.colour->greenV))),
          blueBias(O::Splat32(params.colour->bias - 128 * params.colour->blueU)),
          redBias(O::Splat32(params.colour->bias - 128 * params.colour->redV)),
          greenBias(O::Splat32(params.colour->bias -
                               128 * (params.colour->greenU + params.colour->greenV))),
          ahead(params.ahead) {}

    void Ahead(ptrdiff_t x) const {
      if constexpr (Sources::kReadsAhead) HintRowsAhead<O>(ahead, x);
    }

    // A channel's terms for the pixels of the low and the high half of each
    // lane.
    struct PixelTerms {
      Vec low, high;
    };

    // From the sums of the samples of the low and the high half of each
    // lane: one byte shuffle each where the set has it, else the terms
    // narrowed to 16 bits together and each put in two lanes.
    static PixelTerms TermsTwice(Vec low, Vec high) {
      if constexpr (O::kHasByteShuffle) {
        const Vec middle = O::LaneConstant(kMiddleWordsTwice.index);
        return PixelTerms{O::ShuffleBytes(low, middle), O::ShuffleBytes(high, middle)};
      } else {
        const Vec terms = O::PackSigned32(O::template ShiftRightArithmetic32<8>(low),
                                          O::template ShiftRightArithmetic32<8>(high));
        return PixelTerms{O::InterleaveLow16(terms, terms), O::InterleaveHigh16(terms, terms)};
      }
    }

    // The sums of pairs of samples (bytes, each with its partner): widened
    // to 16-bit lanes, multiplied with a pair of coefficients and summed,
    // those of the low and of the high 8 bytes of each lane.
    struct Sums {
      Vec low, high;
    };
    static Sums SumsOf(Vec pairs, Vec coefficients, Vec bias) {
      return {
          O::Add32(O::MultiplyAdd16(O::InterleaveLow8(pairs, O::Zero()), coefficients), bias),
          O::Add32(O::MultiplyAdd16(O::InterleaveHigh8(pairs, O::Zero()), coefficients), bias)};
    }

    // The terms of the pixels of a sample each: narrowed to a 16-bit lane
    // each, in sample order.
    static Vec TermsOnce(const Sums& sums) {
      return O::PackSigned32(O::template ShiftRightArithmetic32<8>(sums.low),
                             O::template ShiftRightArithmetic32<8>(sums.high));
    }

    // A channel's terms for the block's pixels: a sample per pixel pair
    // (pairs from the low 8 bytes of each lane of low and high), or a sample
    // per pixel (pairs from the low bytes of low, then from those of high).
    static PixelTerms TermsOf(Vec low, Vec high, Vec coefficients, Vec bias) {
      if constexpr (Sources::Rate::kPerPixel) {
        return PixelTerms{TermsOnce(SumsOf(low, coefficients, bias)),
                          TermsOnce(SumsOf(high, coefficients, bias))};
      } else {
        const Sums sums = SumsOf(low, coefficients, bias);
        return TermsTwice(sums.low, sums.high);
      }
    }

    static Vec ChannelOf(Vec lumaLow, Vec lumaHigh, const PixelTerms& terms) {
      return O::PackUnsigned16(
          O::template ShiftRightArithmetic16<6>(O::AddSaturated16(lumaLow, terms.low)),
          O::template ShiftRightArithmetic16<6>(O::AddSaturated16(lumaHigh, terms.high)));
    }

    using Order = typename LayoutOf<O>::Order;

    // Inlined into every loop of the line helper, whatever the compiler's
    // size limits: with three loops over the blocks of a line it kept the
    // chroma terms out of line (about 15 % slower).
    template <class Stores>
    [[gnu::always_inline]] void Run(const typename Sources::Lines& lines, ptrdiff_t x) const {
      const Vec u = Sources::template Chroma<O, Order>(lines, 0, x);
      const Vec v = Sources::template Chroma<O, Order>(lines, 1, x);
      const Vec uv = O::InterleaveLow8(u, v);
      // The high bytes' pairs are read only for a sample per pixel.
      const Vec uvHigh = Sources::Rate::kPerPixel ? O::InterleaveHigh8(u, v) : uv;
      const Vec uu = O::InterleaveLow8(u, u);
      const Vec uuHigh = Sources::Rate::kPerPixel ? O::InterleaveHigh8(u, u) : uu;
      const PixelTerms blueTerms = TermsOf(uu, uuHigh, blue, blueBias);
      const PixelTerms greenTerms = TermsOf(uv, uvHigh, green, greenBias);
      const PixelTerms redTerms = TermsOf(uv, uvHigh, red, redBias);
      const ptrdiff_t out = x * LayoutOf<O>::kBytesPerPixel;
      const LumaOfLines<O, Sources::kLines> sources = Sources::template Luma<O>(lines, x);
      for (int i = 0; i < Sources::kLines; ++i) {
        const Vec source = Order::Luma(sources.line[i]);
        const Vec lumaBytes = kBrightens ? bright(source) : source;
        const Vec lumaLow = O::MultiplyHighU16(O::InterleaveLow8(O::Zero(), lumaBytes), luma);
        const Vec lumaHigh = O::MultiplyHighU16(O::InterleaveHigh8(O::Zero(), lumaBytes), luma);
        LayoutOf<O>::template Store<Stores>(
            Channels<O>{ChannelOf(lumaLow, lumaHigh, blueTerms),
                        ChannelOf(lumaLow, lumaHigh, greenTerms),
                        ChannelOf(lumaLow, lumaHigh, redTerms)},
            lines.out[i] + out);
      }
    }

    simd::SaturatingDelta<O> bright;
    Vec luma, blue, red, green, blueBias, redBias, greenBias;
    RgbSourceRows ahead;
  };
};
template <template <class> class LayoutOf, class Sources>
using StandardBlocks = StandardBlocksOf<LayoutOf, Sources>;
// Without a brightness offset the luma goes in as it is.
template <template <class> class LayoutOf, class Sources>
using UnbrightenedStandardBlocks = StandardBlocksOf<LayoutOf, Sources, false>;

// Where a block's chroma samples lie and how they are read. A sample per
// pixel pair (4:2:0, 4:2:2): the line set's chroma rows, half a vector of
// samples per block from sample x / 2, arranged in the layout's chroma
// order.
struct ChromaPerPair {
  static constexpr bool kPerPixel = false;
  template <int kLuma, int kRows, int kOut>
  using Lines = simd::LineSet<kLuma, kRows, kOut>;
  template <int kLuma, class Lines>
  static const uint8_t* const* Rows(const Lines& lines) {
    return lines.chroma;
  }
  template <class O>
  using Samples = typename O::Half;
  template <class O, class Order>
  static typename O::Vec Arranged(Samples<O> samples) {
    return Order::Chroma(samples);
  }
  template <class O>
  static Samples<O> Load(const uint8_t* row, ptrdiff_t x) {
    return O::LoadHalf(row + (x >> 1));
  }
};

// A sample per pixel (4:4:4): rows at the luma's rate after the luma rows of
// the line set (so that the line ends stage a sample per pixel), a whole
// vector per block from sample x, arranged as the luma is.
struct ChromaPerPixel {
  static constexpr bool kPerPixel = true;
  template <int kLuma, int kRows, int kOut>
  using Lines = simd::LineSet<kLuma + kRows, 0, kOut>;
  template <int kLuma, class Lines>
  static const uint8_t* const* Rows(const Lines& lines) {
    return lines.luma + kLuma;
  }
  template <class O>
  using Samples = typename O::Vec;
  template <class O, class Order>
  static typename O::Vec Arranged(Samples<O> samples) {
    return Order::Luma(samples);
  }
  template <class O>
  static Samples<O> Load(const uint8_t* row, ptrdiff_t x) {
    return O::Load(row + x);
  }
};

// Lines used as they stand: luma of line i, chroma U then V.
template <int kCount, class ChromaRate = ChromaPerPair>
struct DirectSources {
  static constexpr int kLines = kCount;
  // Both lines of a progressive pair: the walk gives the next pair's rows.
  static constexpr bool kReadsAhead = kCount == 2;
  using Rate = ChromaRate;
  using Lines = typename Rate::template Lines<kCount, 2, kCount>;
  template <class O>
  static LumaOfLines<O, kCount> Luma(const Lines& lines, ptrdiff_t x) {
    LumaOfLines<O, kCount> luma;
    for (int i = 0; i < kCount; ++i) luma.line[i] = O::Load(lines.luma[i] + x);
    return luma;
  }
  // The U (plane 0) or V (plane 1) samples of the block at pixel x.
  template <class O, class Order>
  static typename O::Vec Chroma(const Lines& lines, int plane, ptrdiff_t x) {
    const uint8_t* row = Rate::template Rows<kCount>(lines)[plane];
    return Rate::template Arranged<O, Order>(Rate::template Load<O>(row, x));
  }
};

// Lines and chroma blended from three source lines each, above, self and
// below (luma of line i at 3i; U's rows, then V's), with nested rounding
// byte averages, avg(avg(above, self), avg(self, below)): a line that names
// itself as both neighbours is its own blend.
template <int kCount, class ChromaRate = ChromaPerPair>
struct BlendedSources {
  static constexpr int kLines = kCount;
  // Both lines of a pair: the walk gives the rows the next pair adds.
  static constexpr bool kReadsAhead = kCount == 2;
  using Rate = ChromaRate;
  using Lines = typename Rate::template Lines<3 * kCount, 6, kCount>;
  template <class O, class T, class Load>
  static T Blend(const uint8_t* const* rows, Load load) {
    const T self = load(rows[1]);
    return simd::NestedAverage<O>(load(rows[0]), self, O::Average(self, load(rows[2])));
  }
  template <class O>
  static LumaOfLines<O, kCount> Luma(const Lines& lines, ptrdiff_t x) {
    LumaOfLines<O, kCount> luma;
    for (int i = 0; i < kCount; ++i) {
      luma.line[i] = Blend<O, typename O::Vec>(&lines.luma[3 * i],
                                               [x](const uint8_t* p) { return O::Load(p + x); });
    }
    return luma;
  }
  // The blended U (plane 0) or V (plane 1) samples of the block at pixel x:
  // rows holds U's rows above, self and below, then V's.
  template <class O, class Order>
  static typename O::Vec BlendedChroma(const uint8_t* const* rows, int plane, ptrdiff_t x) {
    using Samples = typename Rate::template Samples<O>;
    return Rate::template Arranged<O, Order>(Blend<O, Samples>(
        &rows[3 * plane], [x](const uint8_t* p) { return Rate::template Load<O>(p, x); }));
  }
  template <class O, class Order>
  static typename O::Vec Chroma(const Lines& lines, int plane, ptrdiff_t x) {
    return BlendedChroma<O, Order>(Rate::template Rows<3 * kCount>(lines), plane, x);
  }
};

// Both lines of an interior pair, blended from the four source lines they
// span (above the upper line, the upper, the lower, below the lower): the
// average of the two middle lines serves both blends, each of which is then
// the one of BlendedSources<2>. Chroma as there, shared by both lines.
struct SpannedSources {
  static constexpr int kLines = 2;
  static constexpr bool kReadsAhead = true;
  using Rate = ChromaPerPair;
  using Lines = simd::LineSet<4, 6, 2>;
  template <class O>
  static LumaOfLines<O, 2> Luma(const Lines& lines, ptrdiff_t x) {
    const typename O::Vec upper = O::Load(lines.luma[1] + x);
    const typename O::Vec lower = O::Load(lines.luma[2] + x);
    const typename O::Vec middle = O::Average(upper, lower);
    return {{simd::NestedAverage<O>(O::Load(lines.luma[0] + x), upper, middle),
             simd::NestedAverage<O>(O::Load(lines.luma[3] + x), lower, middle)}};
  }
  template <class O, class Order>
  static typename O::Vec Chroma(const Lines& lines, int plane, ptrdiff_t x) {
    return BlendedSources<2>::BlendedChroma<O, Order>(lines.chroma, plane, x);
  }
};

// Whether the interior deinterlacing pairs of a layout on blocks of O share
// their middle average (SpannedSources): 0.94-0.98x the time of six loads
// and six averages a block, except for 24-bit pixels on 256-bit registers,
// whose nine shuffle masks leave no register for the shared value (the lower
// line's blend went to the stack and the pair took 1.03-1.05x as long).
template <template <class> class LayoutOf, class O>
constexpr bool kSharesMiddleLines = !(LayoutOf<O>::kBytesPerPixel == 3 && O::kBytes == 32);

// The kernels of one layout on blocks of Wide, the ends of lines in the
// Narrower widths: in the default colour model (RgbBlocks) and in a standard
// one (StandardBlocks).
template <template <class> class LayoutOf, class Wide, class... Narrower>
struct RgbKernelsOf {
  // Out of line: the block loop of each kind of line set then has a function
  // and its registers to itself (inlined into the pair kernels, which hold
  // the loops of one and of two lines, it ran 7-9 % slower).
  template <template <template <class> class, class> class Blocks, class Sources, class Params>
  [[gnu::noinline]] static void Convert(const typename Sources::Lines& lines, int32_t width,
                                        Params params) {
    simd::ConvertLine<Blocks<LayoutOf, Sources>::template Block, Wide, Narrower...>(lines, width,
                                                                                    params);
  }

  // Both lines of a pair converted together when they share a chroma row (the
  // chroma terms then serve both), else (an interlaced frame, a last line
  // alone) each with the row that serves it.
  template <template <template <class> class, class> class Blocks, class Params>
  static void PairWith(const RgbLinePair& pair, int32_t width, Params params) {
    if (HasLower(pair) && SharesChroma(pair)) {
      Convert<Blocks, DirectSources<2>>(
          {{pair.yUpper, pair.yLower}, {pair.uUpper, pair.vUpper}, {pair.out0, pair.out1}}, width,
          params);
      return;
    }
    Convert<Blocks, DirectSources<1>>({{pair.yUpper}, {pair.uUpper, pair.vUpper}, {pair.out0}},
                                      width, params);
    if (HasLower(pair)) {
      Convert<Blocks, DirectSources<1>>({{pair.yLower}, {pair.uLower, pair.vLower}, {pair.out1}},
                                        width, params);
    }
  }

  // One line blended and converted with the blended chroma of rows u and v.
  template <template <template <class> class, class> class Blocks, class Params>
  static void BlendedLineWith(const BlendLines& luma, const BlendLines& u, const BlendLines& v,
                              uint8_t* out, int32_t width, Params params) {
    Convert<Blocks, BlendedSources<1>>({{luma.above, luma.self, luma.below},
                                        {u.above, u.self, u.below, v.above, v.self, v.below},
                                        {out}},
                                       width, params);
  }

  // Both lines of the pair, or the upper one alone, blended and converted;
  // the brightness applied once, to the blended luma. An interior pair's
  // lines share the average of their middle lines where that measured faster.
  // Lines with chroma rows of their own (4:2:2) go one by one.
  template <template <template <class> class, class> class Blocks, class Params>
  static void PairWith(const RgbDeintPair& pair, int32_t width, Params params) {
    const BlendLines& a = pair.yUpper;
    const BlendLines& b = pair.yLower;
    const BlendLines& u = pair.u;
    const BlendLines& v = pair.v;
    if (!SharesChroma(pair)) {
      BlendedLineWith<Blocks>(a, u, v, pair.out0, width, params);
      BlendedLineWith<Blocks>(b, pair.uLower, pair.vLower, pair.out1, width, params);
      return;
    }
    if (kSharesMiddleLines<LayoutOf, Wide> && HasLower(pair) && a.below == b.self &&
        b.above == a.self) {
      Convert<Blocks, SpannedSources>({{a.above, a.self, b.self, b.below},
                                       {u.above, u.self, u.below, v.above, v.self, v.below},
                                       {pair.out0, pair.out1}},
                                      width, params);
    } else if (HasLower(pair)) {
      Convert<Blocks, BlendedSources<2>>({{a.above, a.self, a.below, b.above, b.self, b.below},
                                          {u.above, u.self, u.below, v.above, v.self, v.below},
                                          {pair.out0, pair.out1}},
                                         width, params);
    } else {
      BlendedLineWith<Blocks>(a, u, v, pair.out0, width, params);
    }
  }

  // The lines of a pair whose pixels take a chroma sample each (4:4:4), one
  // by one: as they stand, or blended.
  template <template <template <class> class, class> class Blocks, class Params>
  static void PixelChromaPairWith(const RgbLinePair& pair, int32_t width, Params params) {
    using Sources = DirectSources<1, ChromaPerPixel>;
    Convert<Blocks, Sources>({{pair.yUpper, pair.uUpper, pair.vUpper}, {}, {pair.out0}}, width,
                             params);
    if (HasLower(pair)) {
      Convert<Blocks, Sources>({{pair.yLower, pair.uLower, pair.vLower}, {}, {pair.out1}}, width,
                               params);
    }
  }
  template <template <template <class> class, class> class Blocks, class Params>
  static void PixelChromaPairWith(const RgbDeintPair& pair, int32_t width, Params params) {
    using Sources = BlendedSources<1, ChromaPerPixel>;
    const auto line = [&](const BlendLines& y, const BlendLines& u, const BlendLines& v,
                          uint8_t* out) {
      Convert<Blocks, Sources>({{y.above, y.self, y.below, u.above, u.self, u.below, v.above,
                                 v.self, v.below},
                                {},
                                {out}},
                               width, params);
    };
    line(pair.yUpper, pair.u, pair.v, pair.out0);
    if (HasLower(pair)) line(pair.yLower, pair.uLower, pair.vLower, pair.out1);
  }

  // A pair of either kind with the chroma of its frame's siting.
  template <template <template <class> class, class> class Blocks, class Pair, class Params>
  static void SitedPairWith(const RgbLineContext& context, const Pair& pair, Params params) {
    if (HasPixelChroma(context)) {
      PixelChromaPairWith<Blocks>(pair, context.width, params);
    } else {
      PairWith<Blocks>(pair, context.width, params);
    }
  }

  static RgbSourceRows RowsAheadOf(const RgbLinePair& pair) { return pair.next; }
  static RgbSourceRows RowsAheadOf(const RgbDeintPair& pair) { return pair.next; }

  // A pair of either kind in the default colour model, and in a standard one
  // (where the luma goes in as it is without a brightness offset).
  template <class Pair>
  static void ConvertPair(const RgbLineContext& context, const Pair& pair) {
    SitedPairWith<RgbBlocks>(context, pair, RgbParams{context.offset, RowsAheadOf(pair)});
  }
  template <class Pair>
  static void ConvertStandardPair(const RgbLineContext& context, const Pair& pair) {
    const StandardParams params{context.offset, context.colour, RowsAheadOf(pair)};
    if (context.offset.add == 0 && context.offset.subtract == 0) {
      SitedPairWith<UnbrightenedStandardBlocks>(context, pair, params);
    } else {
      SitedPairWith<StandardBlocks>(context, pair, params);
    }
  }

  static constexpr RgbKernels kPlain{&ConvertPair<RgbLinePair>, &ConvertStandardPair<RgbLinePair>,
                                     &Wide::Fence};
  static constexpr RgbDeintKernels kDeinterlacing{
      &ConvertPair<RgbDeintPair>, &ConvertStandardPair<RgbDeintPair>, &Wide::Fence};
};

}  // namespace
}  // namespace idsp

// Defines a layout's wide tables for an instruction set, its blocks on the
// widths given (the widest first, the ends of lines on the others):
// kRgb32Sse2 and kRgb32DeintSse2, and so on, with external linkage for the
// classes that bind them (core/wide_sets.h declares them, the same names and
// types). A file per set writes, in namespace idsp, one line for the layouts
// its groups name: IDSP_RGB_LAYOUTS(IDSP_DEFINE_RGB_TABLES, Sse2, simd::Ops128)
// for all of them, IDSP_DEFINE_RGB_TABLES(Rgb24, Ssse3, simd::Ops128) for one.
#define IDSP_DEFINE_RGB_TABLES(Name, Set, ...)                                                 \
  extern const RgbKernels k##Name##Set = RgbKernelsOf<Name##Layout, __VA_ARGS__>::kPlain;      \
  extern const RgbDeintKernels k##Name##Deint##Set =                                         \
      RgbKernelsOf<Name##Layout, __VA_ARGS__>::kDeinterlacing;

#endif  // IDSP_RGB_RGB_KERNELS_H
