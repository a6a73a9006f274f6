// The wide RGB kernels, written once for any register width. V is a set of
// vector operations defined by the file that includes this one (compiled for
// its instruction set); every operation works within each 128-bit lane, as
// SSE2 does and as AVX2's integer instructions do, and V supplies the few
// operations that load and store across lanes.
//
// A block is V::kPixels pixels of both lines of a pair, 16 per 128-bit lane.
// Lane k holds the luma of pixels 16k to 16k + 15 and, in its low 8 bytes,
// the chroma of those pixels, so that every lane converts its own 16 pixels
// exactly as the MMX run converter converts a run, and only the stores cross
// lanes.
//
// Only templates here: each instantiation is compiled with its own file's
// instruction set, and nothing is shared between files of different sets.
#ifndef IDSP_RGB_RGB_WIDE_KERNEL_H
#define IDSP_RGB_RGB_WIDE_KERNEL_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "core/brightness.h"
#include "rgb/rgb_converter_wide.h"
#include "rgb/rgb_frame.h"
#include "rgb/rgb_pixel.h"

namespace idsp {
namespace wide {

// clamp(y + lumaOffset, 0, 255) per byte, exact for every offset.
template <class V>
struct Brightness {
  typename V::Vec add;
  typename V::Vec subtract;

  typename V::Vec operator()(typename V::Vec luma) const {
    return V::SubsU8(V::AddsU8(luma, add), subtract);
  }
};

// The chroma terms of a block's pixels, 16-bit lanes: Lo for pixels 0-7 of
// each lane, Hi for pixels 8-15; pixels 2m and 2m + 1 share sample m's terms.
// Green holds greenTermU + greenTermV: no sum of the MMX packers' saturating
// additions ever saturates, so adding the two terms first gives the same
// channels.
template <class V>
struct Terms {
  typename V::Vec blueLo, blueHi, redLo, redHi, greenLo, greenHi;
};

// floor((s - 128) * k / 256) for the samples in each lane's low 8 bytes: the
// top bit flipped makes the signed byte s - 128, unpacked above a zero byte it
// is (s - 128) * 256, and the high half of its product with k is the term.
template <class V>
Terms<V> TermsOf(typename V::Vec u, typename V::Vec v) {
  using Vec = typename V::Vec;
  const Vec zero = V::Zero();
  const Vec flip = V::Set8(static_cast<char>(0x80));
  const Vec uCentred = V::UnpackLo8(zero, V::Xor(u, flip));
  const Vec vCentred = V::UnpackLo8(zero, V::Xor(v, flip));
  const Vec blue = V::MulHi16(uCentred, V::Set16(kBlueFromU));
  const Vec red = V::MulHi16(vCentred, V::Set16(kRedFromV));
  const Vec green = V::Adds16(V::MulHi16(uCentred, V::Set16(kGreenFromU)),
                              V::MulHi16(vCentred, V::Set16(kGreenFromV)));
  return Terms<V>{V::UnpackLo16(blue, blue),   V::UnpackHi16(blue, blue),
                  V::UnpackLo16(red, red),     V::UnpackHi16(red, red),
                  V::UnpackLo16(green, green), V::UnpackHi16(green, green)};
}

// The three channels of a block line, one unsigned byte per pixel.
template <class V>
struct Channels {
  typename V::Vec blue, green, red;
};

// clamp(floor((luma * 16 + term) / 16), 0, 255), the unsigned saturating pack
// doing the clamp.
template <class V>
typename V::Vec ChannelOf(typename V::Vec luma16Lo, typename V::Vec luma16Hi,
                          typename V::Vec termLo, typename V::Vec termHi) {
  return V::PackUs16(V::template Srai16<4>(V::Adds16(luma16Lo, termLo)),
                     V::template Srai16<4>(V::Adds16(luma16Hi, termHi)));
}

template <class V>
Channels<V> ChannelsOf(typename V::Vec luma, const Terms<V>& terms) {
  using Vec = typename V::Vec;
  const Vec zero = V::Zero();
  const Vec luma16Lo = V::template Slli16<4>(V::UnpackLo8(luma, zero));
  const Vec luma16Hi = V::template Slli16<4>(V::UnpackHi8(luma, zero));
  return Channels<V>{ChannelOf<V>(luma16Lo, luma16Hi, terms.blueLo, terms.blueHi),
                     ChannelOf<V>(luma16Lo, luma16Hi, terms.greenLo, terms.greenHi),
                     ChannelOf<V>(luma16Lo, luma16Hi, terms.redLo, terms.redHi)};
}

// Pixels as blue, green, red, 0, four per lane: pixels 0-3, 4-7, 8-11 and
// 12-15 of each lane.
template <class V>
struct PixelQuads {
  typename V::Vec quad[4];
};

template <class V>
PixelQuads<V> QuadsOf(const Channels<V>& channels) {
  using Vec = typename V::Vec;
  const Vec zero = V::Zero();
  const Vec blueGreenLo = V::UnpackLo8(channels.blue, channels.green);
  const Vec blueGreenHi = V::UnpackHi8(channels.blue, channels.green);
  const Vec redZeroLo = V::UnpackLo8(channels.red, zero);
  const Vec redZeroHi = V::UnpackHi8(channels.red, zero);
  return PixelQuads<V>{
      {V::UnpackLo16(blueGreenLo, redZeroLo), V::UnpackHi16(blueGreenLo, redZeroLo),
       V::UnpackLo16(blueGreenHi, redZeroHi), V::UnpackHi16(blueGreenHi, redZeroHi)}};
}

template <class V>
struct Rgb32Layout {
  static constexpr int32_t kBytesPerPixel = 4;

  static void Store(const Channels<V>& channels, uint8_t* out) {
    const PixelQuads<V> pixels = QuadsOf(channels);
    V::StoreLanePairs(out, pixels.quad[0], pixels.quad[1], 16 * kBytesPerPixel);
    V::StoreLanePairs(out + 32, pixels.quad[2], pixels.quad[3], 16 * kBytesPerPixel);
  }
};

template <class V>
struct Rgb24Layout {
  static constexpr int32_t kBytesPerPixel = 3;

  // Four pixels blue, green, red, 0 closed up into their twelve bytes, four
  // zero bytes above them: first each 8-byte half to six bytes, then the two
  // halves together.
  static typename V::Vec CloseUp(typename V::Vec quad) {
    using Vec = typename V::Vec;
    const Vec firstOfHalf = V::And(quad, V::Set64(0x0000000000FFFFFF));
    const Vec secondOfHalf = V::And(V::template Srli64<8>(quad), V::Set64(0x0000FFFFFF000000));
    const Vec halves = V::Or(firstOfHalf, secondOfHalf);
    const Vec lowHalf = V::SetLow64Mask();
    return V::Or(V::And(halves, lowHalf), V::template ByteSrl<2>(V::AndNot(lowHalf, halves)));
  }

  static void Store(const Channels<V>& channels, uint8_t* out) {
    using Vec = typename V::Vec;
    const PixelQuads<V> pixels = QuadsOf(channels);
    const Vec first = CloseUp(pixels.quad[0]);
    const Vec second = CloseUp(pixels.quad[1]);
    const Vec third = CloseUp(pixels.quad[2]);
    const Vec fourth = CloseUp(pixels.quad[3]);
    // Four groups of twelve bytes into three vectors of sixteen per lane: the
    // 48 bytes of the lane's pixels.
    V::StoreLaneTriples(
        out, V::Or(first, V::template ByteSll<12>(second)),
        V::Or(V::template ByteSrl<4>(second), V::template ByteSll<8>(third)),
        V::Or(V::template ByteSrl<8>(third), V::template ByteSll<4>(fourth)));
  }
};

// 16-bit words: blue >> 3 in bits 0-4, green's top kGreenBits bits from bit
// 5, red >> 3 from bit kRedShift.
template <class V, int kGreenBits, int kRedShift>
struct RgbWordLayout {
  static constexpr int32_t kBytesPerPixel = 2;

  static typename V::Vec Words(typename V::Vec blue, typename V::Vec green, typename V::Vec red) {
    const typename V::Vec blueBits = V::template Srli16<3>(blue);
    const typename V::Vec greenBits =
        V::template Slli16<5>(V::template Srli16<8 - kGreenBits>(green));
    const typename V::Vec redBits = V::template Slli16<kRedShift>(V::template Srli16<3>(red));
    return V::Or(V::Or(blueBits, greenBits), redBits);
  }

  static void Store(const Channels<V>& channels, uint8_t* out) {
    const typename V::Vec zero = V::Zero();
    V::StoreLanePairs(out,
                      Words(V::UnpackLo8(channels.blue, zero), V::UnpackLo8(channels.green, zero),
                            V::UnpackLo8(channels.red, zero)),
                      Words(V::UnpackHi8(channels.blue, zero), V::UnpackHi8(channels.green, zero),
                            V::UnpackHi8(channels.red, zero)),
                      16 * kBytesPerPixel);
  }
};

template <class V>
using Rgb565Layout = RgbWordLayout<V, 6, 11>;
template <class V>
using Rgb555Layout = RgbWordLayout<V, 5, 10>;

// Where one block's samples are read and its pixels written.
struct BlockPlaces {
  const uint8_t* yUpper;
  const uint8_t* yLower;
  const uint8_t* uUpper;
  const uint8_t* vUpper;
  const uint8_t* uLower;
  const uint8_t* vLower;
  uint8_t* out0;
  uint8_t* out1;
};

// Both lines of a block; progressive chroma serves both lines with the terms
// of the upper rows.
template <class V, class Layout, bool kInterlaced>
void ConvertBlock(const BlockPlaces& block, const Brightness<V>& bright) {
  const Terms<V> upper = TermsOf<V>(V::LoadChroma(block.uUpper), V::LoadChroma(block.vUpper));
  Layout::Store(ChannelsOf<V>(bright(V::LoadLuma(block.yUpper)), upper), block.out0);
  const Terms<V> lower =
      kInterlaced ? TermsOf<V>(V::LoadChroma(block.uLower), V::LoadChroma(block.vLower)) : upper;
  Layout::Store(ChannelsOf<V>(bright(V::LoadLuma(block.yLower)), lower), block.out1);
}

// The last, partial block of a pair: its samples copied into a zero-filled
// local block, converted there by the same block code, and only the frame's
// own pixels copied out.
template <class V, class Layout, bool kInterlaced>
void ConvertStagedBlock(const BlockPlaces& block, int32_t pixels, bool hasLower,
                        const Brightness<V>& bright) {
  constexpr int32_t kPixels = V::kPixels;
  alignas(32) uint8_t luma[2][kPixels] = {};
  alignas(32) uint8_t chroma[4][kPixels / 2] = {};
  alignas(32) uint8_t out[2][kPixels * Layout::kBytesPerPixel];
  const size_t samples = static_cast<size_t>((pixels + 1) >> 1);
  memcpy(luma[0], block.yUpper, static_cast<size_t>(pixels));
  memcpy(luma[1], block.yLower, static_cast<size_t>(pixels));
  memcpy(chroma[0], block.uUpper, samples);
  memcpy(chroma[1], block.vUpper, samples);
  memcpy(chroma[2], block.uLower, samples);
  memcpy(chroma[3], block.vLower, samples);
  const BlockPlaces staged{luma[0],   luma[1],   chroma[0], chroma[1],
                           chroma[2], chroma[3], out[0],    out[1]};
  ConvertBlock<V, Layout, kInterlaced>(staged, bright);
  const size_t bytes = static_cast<size_t>(pixels) * Layout::kBytesPerPixel;
  memcpy(block.out0, out[0], bytes);
  if (hasLower) memcpy(block.out1, out[1], bytes);
}

// A pair converter (RgbPairConverter): whole blocks in place, the last
// partial one staged. A pair without a lower line converts its upper line
// twice and drops the second copy, so its whole blocks run in place too.
template <class V, template <class> class LayoutOf, bool kInterlaced>
void ConvertPair(const RgbLinePair& pair, int32_t width, SaturatingOffset offset) {
  using Layout = LayoutOf<V>;
  constexpr int32_t kPixels = V::kPixels;
  const Brightness<V> bright{V::Set8(static_cast<char>(offset.add)),
                             V::Set8(static_cast<char>(offset.subtract))};
  const bool hasLower = pair.yLower != nullptr;
  alignas(32) uint8_t dropped[kPixels * Layout::kBytesPerPixel];
  BlockPlaces block{pair.yUpper, hasLower ? pair.yLower : pair.yUpper,
                    pair.uUpper, pair.vUpper,
                    pair.uLower, pair.vLower,
                    pair.out0,   hasLower ? pair.out1 : dropped};
  const ptrdiff_t outStep = static_cast<ptrdiff_t>(kPixels) * Layout::kBytesPerPixel;
  const ptrdiff_t lowerOutStep = hasLower ? outStep : 0;
  int32_t x = 0;
  for (; width - x >= kPixels; x += kPixels) {
    ConvertBlock<V, Layout, kInterlaced>(block, bright);
    block.yUpper += kPixels;
    block.yLower += kPixels;
    block.uUpper += kPixels / 2;
    block.vUpper += kPixels / 2;
    block.uLower += kPixels / 2;
    block.vLower += kPixels / 2;
    block.out0 += outStep;
    block.out1 += lowerOutStep;
  }
  if (x < width) ConvertStagedBlock<V, Layout, kInterlaced>(block, width - x, hasLower, bright);
}

// The two pair converters of one layout.
template <class V, template <class> class LayoutOf>
constexpr RgbPairConverters PairConvertersOf() {
  return RgbPairConverters{&ConvertPair<V, LayoutOf, false>, &ConvertPair<V, LayoutOf, true>};
}

}  // namespace wide
}  // namespace idsp

#endif  // IDSP_RGB_RGB_WIDE_KERNEL_H
