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

#include <type_traits>

#include "core/formats.h"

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

// The vector of a block's bytes a pixel byte of a layout holds: a channel,
// 255 for an opaque layout's alpha byte, or 0 for a free byte.
template <class O>
typename O::Vec ChannelVector(const Channels<O>& channels, Channel channel, Fill fill) {
  switch (channel) {
    case Channel::kBlue: return channels.blue;
    case Channel::kGreen: return channels.green;
    case Channel::kRed: return channels.red;
    case Channel::kFill: break;
  }
  return fill == Fill::kOpaque ? O::Splat8(kOpaqueAlpha) : O::Zero();
}

// Four-byte pixels in the order of a layout's bytes: a quarter of each
// lane's pixels per vector (pixels 0-3, 4-7, 8-11 and 12-15 of a 128-bit
// lane; 0-1, 2-3, 4-5 and 6-7 of a 64-bit register).
template <class O>
struct PixelQuads {
  typename O::Vec quad[4];
};

template <const RgbLayout* kPixels, class O>
PixelQuads<O> QuadsOf(const Channels<O>& channels) {
  using Vec = typename O::Vec;
  const auto byte = [&channels](int i) {
    return ChannelVector(channels, kPixels->bytes[i], kPixels->fill);
  };
  const Vec firstPairLo = O::InterleaveLow8(byte(0), byte(1));
  const Vec firstPairHi = O::InterleaveHigh8(byte(0), byte(1));
  const Vec secondPairLo = O::InterleaveLow8(byte(2), byte(3));
  const Vec secondPairHi = O::InterleaveHigh8(byte(2), byte(3));
  return PixelQuads<O>{{O::InterleaveLow16(firstPairLo, secondPairLo),
                        O::InterleaveHigh16(firstPairLo, secondPairLo),
                        O::InterleaveLow16(firstPairHi, secondPairHi),
                        O::InterleaveHigh16(firstPairHi, secondPairHi)}};
}

// Each 8 bytes of four-byte pixels, the fourth 0 (two pixels), closed up
// into six bytes, two zero bytes above them.
template <class O>
typename O::Vec CloseUpPixelPairs(typename O::Vec pixels) {
  const typename O::Vec first = O::And(pixels, O::Splat64(0x0000000000FFFFFF));
  const typename O::Vec second =
      O::And(O::template ShiftRight64<8>(pixels), O::Splat64(0x0000FFFFFF000000));
  return O::Or(first, second);
}

// A channel's bits of 16-bit words: its top kBits bits from bit kShift, the
// channel zero-extended to 16 bits.
template <class O, int32_t kShift, int32_t kBits>
typename O::Vec FieldBits(typename O::Vec channel) {
  const typename O::Vec top = O::template ShiftRight16<8 - kBits>(channel);
  if constexpr (kShift == 0) {
    return top;
  } else {
    return O::template ShiftLeft16<kShift>(top);
  }
}

template <const RgbLayout* kPixels, class O>
typename O::Vec RgbWords(typename O::Vec blue, typename O::Vec green, typename O::Vec red) {
  constexpr WordField kBlue = kPixels->blue, kGreen = kPixels->green, kRed = kPixels->red;
  return O::Or(O::Or(FieldBits<O, kBlue.shift, kBlue.bits>(blue),
                     FieldBits<O, kGreen.shift, kGreen.bits>(green)),
               FieldBits<O, kRed.shift, kRed.bits>(red));
}

// The words of a block's pixels: those of the low and of the high half of
// each lane.
template <class O>
struct WordHalves {
  typename O::Vec low, high;
};

template <const RgbLayout* kPixels, class O>
WordHalves<O> WordsOf(const Channels<O>& channels) {
  const typename O::Vec zero = O::Zero();
  return {RgbWords<kPixels, O>(O::InterleaveLow8(channels.blue, zero),
                               O::InterleaveLow8(channels.green, zero),
                               O::InterleaveLow8(channels.red, zero)),
          RgbWords<kPixels, O>(O::InterleaveHigh8(channels.blue, zero),
                               O::InterleaveHigh8(channels.green, zero),
                               O::InterleaveHigh8(channels.red, zero))};
}

// The stores of the three kinds of layouts: Store<Stores>(channels, out)
// writes a block's pixels, given in the layout's Order.
template <int32_t kBytes, class PixelOrder>
struct StoreShape {
  static constexpr int32_t kBytesPerPixel = kBytes;
  using Order = PixelOrder;
};

template <const RgbLayout* kPixels, class O>
struct QuadPixelStore : StoreShape<4, QuadOrder<O>> {
  template <class Stores>
  static void Store(const Channels<O>& channels, uint8_t* out) {
    const PixelQuads<O> pixels = QuadsOf<kPixels>(channels);
    for (int i = 0; i < 4; ++i) Stores::Put(out + i * O::kBytes, pixels.quad[i]);
  }
};

// Each 16-byte piece of the 48 bytes of a lane's 16 three-byte pixels, in
// bytes of its blue, green and red channels: mask[piece][channel] picks the
// channel's byte for every output byte that holds it (0x80, nothing, for the
// others). One lane's indices, which every lane of a wider vector repeats
// (O::LaneConstant).
struct TripleMasks {
  alignas(16) uint8_t mask[3][3][16];
};

constexpr TripleMasks MakeTripleMasks(const RgbLayout& pixels) {
  TripleMasks masks{};
  for (int piece = 0; piece < 3; ++piece) {
    for (int channel = 0; channel < 3; ++channel) {
      for (int i = 0; i < 16; ++i) {
        const int outByte = 16 * piece + i;
        const bool holds = pixels.bytes[outByte % 3] == static_cast<Channel>(channel);
        masks.mask[piece][channel][i] = static_cast<uint8_t>(holds ? outByte / 3 : 0x80);
      }
    }
  }
  return masks;
}

template <const RgbLayout* kPixels>
constexpr TripleMasks kTripleMasks = MakeTripleMasks(*kPixels);

// Three-byte pixels gathered by byte shuffles, three per piece.
template <const RgbLayout* kPixels, class O>
struct TriplesByShuffles {
  static typename O::Vec Piece(const Channels<O>& channels, int piece) {
    const auto mask = [piece](Channel channel) {
      return O::LaneConstant(kTripleMasks<kPixels>.mask[piece][static_cast<int>(channel)]);
    };
    return O::Or(O::Or(O::ShuffleBytes(channels.blue, mask(Channel::kBlue)),
                       O::ShuffleBytes(channels.green, mask(Channel::kGreen))),
                 O::ShuffleBytes(channels.red, mask(Channel::kRed)));
  }

  template <class Stores>
  static void Store(const Channels<O>& channels, uint8_t* out) {
    O::template StoreLaneTriples<Stores>(out, Piece(channels, 0), Piece(channels, 1),
                                         Piece(channels, 2));
  }
};

// Three-byte pixels closed up by shifts and masks from four-byte ones whose
// fourth byte is 0.
template <const RgbLayout* kPixels, class O>
struct TriplesByShifts {
  // The bytes of a lane and the bytes its quarter of the pixels take closed
  // up: 16 and 12, or 8 and 6 on 64-bit registers.
  static constexpr int kLane = O::kLaneBytes;
  static constexpr int kGroup = 3 * kLane / 4;

  // A vector of four-byte pixels closed up into the low kGroup bytes of each
  // lane, zero bytes above them: first each 8 bytes to six, then the two
  // halves of a 16-byte lane together.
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
    const PixelQuads<O> pixels = QuadsOf<kPixels>(channels);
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

// Three-byte pixels: by byte shuffles where the instruction set has them
// (O::kHasByteShuffle), which take fewer instructions, else by shifts.
template <const RgbLayout* kPixels, class O>
struct TriplePixelStore : StoreShape<3, LaneOrder<O>> {
  template <class Stores>
  static void Store(const Channels<O>& channels, uint8_t* out) {
    if constexpr (O::kHasByteShuffle) {
      TriplesByShuffles<kPixels, O>::template Store<Stores>(channels, out);
    } else {
      TriplesByShifts<kPixels, O>::template Store<Stores>(channels, out);
    }
  }
};

// 16-bit words, two bytes per pixel.
template <const RgbLayout* kPixels, class O>
struct WordPixelStore : StoreShape<2, LaneOrder<O>> {
  template <class Stores>
  static void Store(const Channels<O>& channels, uint8_t* out) {
    const WordHalves<O> words = WordsOf<kPixels>(channels);
    O::template StoreLanePairs<Stores>(out, words.low, words.high, O::kLaneBytes * 2);
  }
};

// The store of a pixel layout (core/formats.h) on blocks of O.
template <const RgbLayout* kPixels, class O>
using PixelStore = std::conditional_t<
    kPixels->packedWord, WordPixelStore<kPixels, O>,
    std::conditional_t<kPixels->bytesPerPixel == 4, QuadPixelStore<kPixels, O>,
                       TriplePixelStore<kPixels, O>>>;

static_assert(kBgrxPixels.bytesPerPixel == 4 && kBgrPixels.bytesPerPixel == 3 &&
                  k565Words.packedWord && k555Words.packedWord,
              "every layout of the lists has a store");

// Each layout of the lists as <Name>Layout<O>: Rgb32Layout, Rgb24Layout and
// so on. The stores take a copy of the output's pixel layout that this file
// keeps to itself: naming the library's own one would make every file
// compiled with instruction-set flags emit a shared copy of it.
#define IDSP_SIMD_LAYOUT(Name, ...)                                  \
  struct Name##Pixels {                                              \
    static constexpr RgbLayout kLayout = *k##Name##Output.rgb;       \
  };                                                                 \
  template <class O>                                                 \
  using Name##Layout = PixelStore<&Name##Pixels::kLayout, O>;
IDSP_RGB_LAYOUTS(IDSP_SIMD_LAYOUT)
#undef IDSP_SIMD_LAYOUT

}  // namespace
}  // namespace idsp

#endif  // IDSP_RGB_RGB_LAYOUTS_H
