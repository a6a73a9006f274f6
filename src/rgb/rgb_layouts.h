// The pixel layouts of the SIMD RGB kernels, written once over the vector
// operations of any width (ops_64.h, ops_128.h, ops_256.h): the three
// channels of a block, one byte per pixel, made into 32-bit pixels, closed up
// into 24-bit ones, or packed into 16-bit words. Only files compiled with
// SIMD flags include this header; everything here has internal linkage.
#ifndef IDSP_RGB_RGB_LAYOUTS_H
#define IDSP_RGB_RGB_LAYOUTS_H

#include <stdint.h>

namespace idsp {
namespace {

// The three channels of a block, one unsigned byte per pixel.
template <class O>
struct Channels {
  typename O::Vec blue, green, red;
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

}  // namespace
}  // namespace idsp

#endif  // IDSP_RGB_RGB_LAYOUTS_H
