// The SIMD YUY2 kernels, written once over the vector operations of any width
// (MMX and SSE on 64-bit registers, SSE2, AVX2): Y0 U Y1 V pairs, each luma
// byte beside the U or V sample of its pixel pair. The
// plain kernel brightens luma and repeats its chroma row; the deinterlacing
// ones blend with nested rounding byte averages and brighten afterwards.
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

// On 64-bit registers a block is two vectors of luma, so that the chroma of
// its 16 pixels fills a whole register; wider ones take one vector of luma
// and half a vector of each chroma plane.
template <class O>
constexpr int kLumaVectors = O::kBytes == 8 ? 2 : 1;

// A single line of 128-bit blocks runs two blocks a step: 4-10 % faster in
// the cache for the SSE2 class, which packs line by line. MMX measured 1.15x
// slower so out of the cache at 720x576, AVX2 the same either way.
template <class O, SectionShape kShape>
constexpr int kBlocksPerStep = O::kBytes == 16 && kShape == SectionShape::kSingleLine ? 2 : 1;

template <SectionShape kShape, bool kStream>
struct SectionBlocks {
  template <class O>
  struct Block
      : simd::BlockShape<O, kLumaVectors<O> * O::kBytes, 2, kBlocksPerStep<O, kShape>, kStream> {
    using Vec = typename O::Vec;
    using Half = typename O::Half;
    static constexpr int kVectors = kLumaVectors<O>;

    explicit Block(int32_t lumaOffset) : bright(simd::BrightnessOf<O>(lumaOffset)) {}

    template <class Stores>
    void Run(const Yuy2Section& lines, ptrdiff_t x) const {
      const Half u = Chroma(lines, kURows, x);
      const Half v = Chroma(lines, kVRows, x);
      // The U V pairs of each luma vector's pixels.
      Vec chroma[kVectors];
      if constexpr (kVectors == 1) {
        chroma[0] = O::InterleaveHalves(u, v);
      } else {
        chroma[0] = O::InterleaveLow8(u, v);
        chroma[1] = O::InterleaveHigh8(u, v);
      }
      for (int i = 0; i < kVectors; ++i) {
        const ptrdiff_t at = x + i * O::kBytes;
        Vec luma[2];
        Luma(lines, at, luma);
        Store<Stores>(lines.out[0] + 2 * at, bright(luma[0]), chroma[i]);
        if constexpr (HasBottomLine(kShape)) {
          Store<Stores>(lines.out[1] + 2 * at, bright(luma[1]), chroma[i]);
        }
      }
    }

    // The block's U or V samples: its own row, or that row blended with the
    // rows above and below.
    static Half Chroma(const Yuy2Section& lines, int rows, ptrdiff_t x) {
      const ptrdiff_t at = x >> 1;
      const Half own = LoadChroma(lines.chroma[rows + 1] + at);
      if constexpr (!ChromaIsBlended(kShape)) {
        return own;
      } else {
        return simd::NestedAverage<O>(LoadChroma(lines.chroma[rows] + at), own,
                                      O::Average(own, LoadChroma(lines.chroma[rows + 2] + at)));
      }
    }

    // The block's kPixels / 2 chroma samples of a row.
    static Half LoadChroma(const uint8_t* row) {
      if constexpr (kVectors == 1) {
        return O::LoadHalf(row);
      } else {
        return O::Load(row);
      }
    }

    // Luma of a vector of the section's top and bottom line at x, before the
    // offset. The average of the two lines serves both blends.
    static void Luma(const Yuy2Section& lines, ptrdiff_t x, Vec result[2]) {
      const Vec top = O::Load(lines.luma[1] + x);
      result[0] = top;
      if constexpr (HasBottomLine(kShape)) {
        const Vec bottom = O::Load(lines.luma[2] + x);
        result[1] = bottom;
        if constexpr (TopIsBlended(kShape) || BottomIsBlended(kShape)) {
          const Vec pair = O::Average(top, bottom);
          if constexpr (TopIsBlended(kShape)) {
            result[0] = simd::NestedAverage<O>(O::Load(lines.luma[0] + x), top, pair);
          }
          if constexpr (BottomIsBlended(kShape)) {
            result[1] = simd::NestedAverage<O>(O::Load(lines.luma[3] + x), bottom, pair);
          }
        }
      }
    }

    // The pixels of a luma vector, Y U Y V: each luma byte with its pixel's
    // chroma byte.
    template <class Stores>
    static void Store(uint8_t* out, Vec luma, Vec chroma) {
      O::template StoreLanePairs<Stores>(out, O::InterleaveLow8(luma, chroma),
                                         O::InterleaveHigh8(luma, chroma), 2 * 16);
    }

    simd::SaturatingDelta<O> bright;
  };
};

// The kernel tables of one instruction set: blocks of Wide, the ends of lines
// in the Narrower widths; the deinterlacing kernels stream where kStream.
template <bool kStream, class Wide, class... Narrower>
struct Yuy2KernelsOf {
  template <SectionShape kShape>
  static void Convert(const Yuy2Section& section, int32_t width, int32_t lumaOffset) {
    simd::ConvertLine<SectionBlocks<kShape, kStream>::template Block, Wide, Narrower...>(
        section, width, lumaOffset);
  }

  static constexpr Yuy2Kernels Pack(void (*finish)(), const Yuy2Kernels* streaming = nullptr) {
    return {{&Convert<SectionShape::kSingleLine>, nullptr, nullptr, nullptr, nullptr},
            finish,
            streaming};
  }
  static constexpr Yuy2Kernels Deinterlace(void (*finish)(),
                                           const Yuy2Kernels* streaming = nullptr) {
    return {{&Convert<SectionShape::kSingleLine>, &Convert<SectionShape::kCopiedPair>,
             &Convert<SectionShape::kFirstPair>, &Convert<SectionShape::kInteriorPair>,
             &Convert<SectionShape::kLastPair>},
            finish,
            streaming};
  }
};

}  // namespace
}  // namespace idsp

#endif  // IDSP_YUY2_YUY2_KERNELS_H
