// The pixel layouts of the SIMD RGB kernels, written once over the vector
// operations of any width (ops_64.h for the MMX packers, ops_128.h and
// ops_256.h for the wide kernels): the three channels of a block, one byte
// per pixel, made into 32-bit pixels, closed up into 24-bit ones, or packed
// into 16-bit words. Each layout's Store<Stores>(channels, out) writes them. Only files compiled
// with SIMD flags include this header; everything here has internal linkage.
#ifndef IDSP_RGB_RGB_LAYOUTS_H
#define IDSP_RGB_RGB_LAYOUTS_H

#include <stddef.h>
#include <stdint.h>

namespace idsp {
namespace {

// The three channels of a block, one unsigned byte per pixel.
template <class O>
struct Channels {
  typename O::Vec blue, green, red;
};

// The order in which a layout takes a block's pixels in the lanes of a
// vector; the kernels arrange a block's luma (Luma) and its chroma samples
// (Chroma, from a half) in it before they compute. In lane order lane k
// holds the block's pixels 16k to 16k + 15 and the layout crosses lanes as
// it stores.
template <class O>
struct LaneOrder {
  static typename O::Vec Luma(typename O::Vec bytes) { return bytes; }
  static typename O::Vec Chroma(typename O::Half samples) {
    return O::SamplesInLaneOrder(samples);
  }
};

// In quad order (ops_256.h) the four-byte pixels a layout makes lane by lane
// come out as consecutive vectors, so its stores cross no lanes.
template <class O>
struct QuadOrder {
  static typename O::Vec Luma(typename O::Vec bytes) { return O::BytesInQuadOrder(bytes); }
  static typename O::Vec Chroma(typename O::Half samples) {
    return O::SamplesInQuadOrder(samples);
  }
};

// Pixels as blue, green, red, 0: a quarter of each lane's pixels per vector
// (pixels 0-3, 4-7, 8-11 and 12-15 of a 128-bit lane; 0-1, 2-3, 4-5 and 6-7
// of a 64-bit register).
template <class O>
struct PixelQuads {
  typename O::Vec quad[4];
};

template <class O>
PixelQuads<O> QuadsOf(const Channels<O>& channels) {
  using Vec = typename O::Vec;
  const Vec zero = O::Zero();
  const Vec blueGreenLo = O::InterleaveLow8(channels.blue, channels.green);
  const Vec blueGreenHi = O::InterleaveHigh8(channels.blue, channels.green);
  const Vec redZeroLo = O::InterleaveLow8(channels.red, zero);
  const Vec redZeroHi = O::InterleaveHigh8(channels.red, zero);
  return PixelQuads<O>{
      {O::InterleaveLow16(blueGreenLo, redZeroLo), O::InterleaveHigh16(blueGreenLo, redZeroLo),
       O::InterleaveLow16(blueGreenHi, redZeroHi), O::InterleaveHigh16(blueGreenHi, redZeroHi)}};
}

// Each 8 bytes of pixels blue, green, red, 0 (two pixels) closed up into six
// bytes, two zero bytes above them.
template <class O>
typename O::Vec CloseUpPixelPairs(typename O::Vec pixels) {
  const typename O::Vec first = O::And(pixels, O::Splat64(0x0000000000FFFFFF));
  const typename O::Vec second =
      O::And(O::template ShiftRight64<8>(pixels), O::Splat64(0x0000FFFFFF000000));
  return O::Or(first, second);
}

// 16-bit words: blue >> 3 in bits 0-4, green's top kGreenBits bits from bit
// 5, red >> 3 from bit kRedShift; each channel zero-extended to 16 bits.
template <class O, int kGreenBits, int kRedShift>
typename O::Vec RgbWords(typename O::Vec blue, typename O::Vec green, typename O::Vec red) {
  const typename O::Vec blueBits = O::template ShiftRight16<3>(blue);
  const typename O::Vec greenBits =
      O::template ShiftLeft16<5>(O::template ShiftRight16<8 - kGreenBits>(green));
  const typename O::Vec redBits =
      O::template ShiftLeft16<kRedShift>(O::template ShiftRight16<3>(red));
  return O::Or(O::Or(blueBits, greenBits), redBits);
}

// The words of a block's pixels: those of the low and of the high half of
// each lane.
template <class O>
struct WordHalves {
  typename O::Vec low, high;
};

template <class O, int kGreenBits, int kRedShift>
WordHalves<O> WordsOf(const Channels<O>& channels) {
  const typename O::Vec zero = O::Zero();
  return {RgbWords<O, kGreenBits, kRedShift>(O::InterleaveLow8(channels.blue, zero),
                                             O::InterleaveLow8(channels.green, zero),
                                             O::InterleaveLow8(channels.red, zero)),
          RgbWords<O, kGreenBits, kRedShift>(O::InterleaveHigh8(channels.blue, zero),
                                             O::InterleaveHigh8(channels.green, zero),
                                             O::InterleaveHigh8(channels.red, zero))};
}

// The layouts: Store<Stores>(channels, out) writes a block's pixels, given
// in the layout's Order.
template <class O>
struct Rgb32Layout {
  static constexpr int32_t kBytesPerPixel = 4;
  using Order = QuadOrder<O>;

  template <class Stores>
  static void Store(const Channels<O>& channels, uint8_t* out) {
    const PixelQuads<O> pixels = QuadsOf(channels);
    for (int i = 0; i < 4; ++i) Stores::Put(out + i * O::kBytes, pixels.quad[i]);
  }
};

// Each 16-byte piece of the 48 bytes of a lane's 16 pixels, in bytes of its
// blue, green and red channels: mask[piece][channel] picks the channel's
// byte for every output byte that holds it (0x80, nothing, for the others).
// One lane's indices, which every lane of a wider vector repeats
// (O::LaneConstant).
struct Rgb24Masks {
  alignas(16) uint8_t mask[3][3][16];
};

constexpr Rgb24Masks MakeRgb24Masks() {
  Rgb24Masks masks{};
  for (int piece = 0; piece < 3; ++piece) {
    for (int channel = 0; channel < 3; ++channel) {
      for (int i = 0; i < 16; ++i) {
        const int outByte = 16 * piece + i;
        masks.mask[piece][channel][i] =
            static_cast<uint8_t>(outByte % 3 == channel ? outByte / 3 : 0x80);
      }
    }
  }
  return masks;
}

constexpr Rgb24Masks kRgb24Masks = MakeRgb24Masks();

// 24-bit pixels gathered by byte shuffles, three per piece.
template <class O>
struct Rgb24ByShuffles {
  static typename O::Vec Piece(const Channels<O>& channels, int piece) {
    const auto mask = [piece](int channel) {
      return O::LaneConstant(kRgb24Masks.mask[piece][channel]);
    };
    return O::Or(
        O::Or(O::ShuffleBytes(channels.blue, mask(0)), O::ShuffleBytes(channels.green, mask(1))),
        O::ShuffleBytes(channels.red, mask(2)));
  }

  template <class Stores>
  static void Store(const Channels<O>& channels, uint8_t* out) {
    O::template StoreLaneTriples<Stores>(out, Piece(channels, 0), Piece(channels, 1),
                                         Piece(channels, 2));
  }
};

// 24-bit pixels closed up by shifts and masks.
template <class O>
struct Rgb24ByShifts {
  // The bytes of a lane and the bytes its quarter of the pixels take closed
  // up: 16 and 12, or 8 and 6 on 64-bit registers.
  static constexpr int kLane = O::kLaneBytes;
  static constexpr int kGroup = 3 * kLane / 4;

  // A vector of pixels blue, green, red, 0 closed up into the low kGroup
  // bytes of each lane, zero bytes above them: first each 8 bytes to six, then
  // the two halves of a 16-byte lane together.
  static typename O::Vec CloseUp(typename O::Vec quad) {
    using Vec = typename O::Vec;
    const Vec halves = CloseUpPixelPairs<O>(quad);
    if constexpr (kLane == 8) {
      return halves;
    } else {
      const Vec lowHalf = O::LowHalfMask();
      return O::Or(O::And(halves, lowHalf),
                   O::template ShiftBytesRight<2>(O::AndNot(lowHalf, halves)));
    }
  }

  template <class Stores>
  static void Store(const Channels<O>& channels, uint8_t* out) {
    const PixelQuads<O> pixels = QuadsOf(channels);
    const typename O::Vec first = CloseUp(pixels.quad[0]);
    const typename O::Vec second = CloseUp(pixels.quad[1]);
    const typename O::Vec third = CloseUp(pixels.quad[2]);
    const typename O::Vec fourth = CloseUp(pixels.quad[3]);
    // Four groups of kGroup bytes into three vectors per lane: the lane's
    // pixels.
    O::template StoreLaneTriples<Stores>(
        out, O::Or(first, O::template ShiftBytesLeft<kGroup>(second)),
        O::Or(O::template ShiftBytesRight<kLane - kGroup>(second),
              O::template ShiftBytesLeft<2 * kGroup - kLane>(third)),
        O::Or(O::template ShiftBytesRight<2 * kLane - 2 * kGroup>(third),
              O::template ShiftBytesLeft<3 * kGroup - 2 * kLane>(fourth)));
  }
};

// 24-bit pixels: by byte shuffles where the instruction set has them
// (O::kHasByteShuffle), which take fewer instructions, else by shifts.
template <class O>
struct Rgb24Layout {
  static constexpr int32_t kBytesPerPixel = 3;
  using Order = LaneOrder<O>;
  template <class Stores>
  static void Store(const Channels<O>& channels, uint8_t* out) {
    if constexpr (O::kHasByteShuffle) {
      Rgb24ByShuffles<O>::template Store<Stores>(channels, out);
    } else {
      Rgb24ByShifts<O>::template Store<Stores>(channels, out);
    }
  }
};

// 16-bit words, two bytes per pixel.
template <class O, int kGreenBits, int kRedShift>
struct RgbWordLayout {
  static constexpr int32_t kBytesPerPixel = 2;
  using Order = LaneOrder<O>;

  template <class Stores>
  static void Store(const Channels<O>& channels, uint8_t* out) {
    const WordHalves<O> words = WordsOf<O, kGreenBits, kRedShift>(channels);
    O::template StoreLanePairs<Stores>(out, words.low, words.high, O::kLaneBytes * kBytesPerPixel);
  }
};

template <class O>
using Rgb565Layout = RgbWordLayout<O, 6, 11>;
template <class O>
using Rgb555Layout = RgbWordLayout<O, 5, 10>;

}  // namespace
}  // namespace idsp

#endif  // IDSP_RGB_RGB_LAYOUTS_H
