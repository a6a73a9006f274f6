#include "rgb/rgb_pack_mmx.h"

#include "core/brightness_mmx.h"

namespace idsp {
namespace {

// The three channels of eight pixels, one unsigned byte per pixel.
struct Channels {
  __m64 blue;
  __m64 green;
  __m64 red;
};

// (luma16 + term) >> 4 per lane. The sums lie between -3629 and 7680, so the
// saturating additions never saturate.
__m64 Sixteenths(__m64 luma16, const Int16x4* term) {
  return _mm_srai_pi16(_mm_adds_pi16(luma16, Load8(term)), 4);
}

__m64 GreenSixteenths(__m64 luma16, const Int16x4* greenU, const Int16x4* greenV) {
  return _mm_srai_pi16(_mm_adds_pi16(_mm_adds_pi16(luma16, Load8(greenU)), Load8(greenV)),
                       4);
}

// Each channel clamp(floor((luma * 16 + term) / 16), 0, 255), the unsigned
// saturating pack doing the clamp.
Channels ChannelsOf(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo,
                    const Int16x4* greenULo, const Int16x4* greenVLo, const Int16x4* blueHi,
                    const Int16x4* redHi, const Int16x4* greenUHi, const Int16x4* greenVHi) {
  const __m64 zero = _mm_setzero_si64();
  const __m64 bytes = Load8(luma);
  const __m64 luma16Lo = _mm_slli_pi16(_mm_unpacklo_pi8(bytes, zero), 4);
  const __m64 luma16Hi = _mm_slli_pi16(_mm_unpackhi_pi8(bytes, zero), 4);
  return Channels{_mm_packs_pu16(Sixteenths(luma16Lo, blueLo), Sixteenths(luma16Hi, blueHi)),
                  _mm_packs_pu16(GreenSixteenths(luma16Lo, greenULo, greenVLo),
                                 GreenSixteenths(luma16Hi, greenUHi, greenVHi)),
                  _mm_packs_pu16(Sixteenths(luma16Lo, redLo), Sixteenths(luma16Hi, redHi))};
}

// Pixels as blue, green, red, 0, two per vector: pixels 0-1, 2-3, 4-5, 6-7.
struct PixelPairs {
  __m64 pair[4];
};

PixelPairs PairsOf(const Channels& channels) {
  const __m64 zero = _mm_setzero_si64();
  const __m64 blueGreenLo = _mm_unpacklo_pi8(channels.blue, channels.green);
  const __m64 blueGreenHi = _mm_unpackhi_pi8(channels.blue, channels.green);
  const __m64 redZeroLo = _mm_unpacklo_pi8(channels.red, zero);
  const __m64 redZeroHi = _mm_unpackhi_pi8(channels.red, zero);
  return PixelPairs{
      {_mm_unpacklo_pi16(blueGreenLo, redZeroLo), _mm_unpackhi_pi16(blueGreenLo, redZeroLo),
       _mm_unpacklo_pi16(blueGreenHi, redZeroHi), _mm_unpackhi_pi16(blueGreenHi, redZeroHi)}};
}

// Two pixels blue, green, red, 0 closed up into six bytes, two zero bytes
// above them.
__m64 CloseUp(__m64 pair) {
  const __m64 first = _mm_and_si64(pair, _mm_set_pi32(0, 0x00FFFFFF));
  const __m64 second = _mm_and_si64(_mm_srli_si64(pair, 8), _mm_set_pi32(0x0000FFFF, 0xFF000000));
  return _mm_or_si64(first, second);
}

// 16-bit words of four pixels: blue >> 3 in bits 0-4, green's top greenBits
// bits from bit 5, red >> 3 from bit redShift.
template <int kGreenBits, int kRedShift>
__m64 Words(__m64 blue, __m64 green, __m64 red) {
  const __m64 blueBits = _mm_srli_pi16(blue, 3);
  const __m64 greenBits = _mm_slli_pi16(_mm_srli_pi16(green, 8 - kGreenBits), 5);
  const __m64 redBits = _mm_slli_pi16(_mm_srli_pi16(red, 3), kRedShift);
  return _mm_or_si64(_mm_or_si64(blueBits, greenBits), redBits);
}

template <int kGreenBits, int kRedShift>
void StoreWords(const Channels& channels, uint8_t* out) {
  const __m64 zero = _mm_setzero_si64();
  Store8(out, Words<kGreenBits, kRedShift>(_mm_unpacklo_pi8(channels.blue, zero),
                                                _mm_unpacklo_pi8(channels.green, zero),
                                                _mm_unpacklo_pi8(channels.red, zero)));
  Store8(out + 8, Words<kGreenBits, kRedShift>(_mm_unpackhi_pi8(channels.blue, zero),
                                                    _mm_unpackhi_pi8(channels.green, zero),
                                                    _mm_unpackhi_pi8(channels.red, zero)));
}

}  // namespace

void PackRgb32Mmx(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo,
                  const Int16x4* greenULo, const Int16x4* greenVLo, const Int16x4* blueHi,
                  const Int16x4* redHi, const Int16x4* greenUHi, const Int16x4* greenVHi,
                  uint8_t* out) {
  const PixelPairs pixels = PairsOf(
      ChannelsOf(luma, blueLo, redLo, greenULo, greenVLo, blueHi, redHi, greenUHi, greenVHi));
  for (int i = 0; i < 4; ++i) Store8(out + 8 * i, pixels.pair[i]);
}

void PackRgb24Mmx(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo,
                  const Int16x4* greenULo, const Int16x4* greenVLo, const Int16x4* blueHi,
                  const Int16x4* redHi, const Int16x4* greenUHi, const Int16x4* greenVHi,
                  uint8_t* out) {
  const PixelPairs pixels = PairsOf(
      ChannelsOf(luma, blueLo, redLo, greenULo, greenVLo, blueHi, redHi, greenUHi, greenVHi));
  // Four groups of six bytes into three vectors of eight.
  const __m64 first = CloseUp(pixels.pair[0]);
  const __m64 second = CloseUp(pixels.pair[1]);
  const __m64 third = CloseUp(pixels.pair[2]);
  const __m64 fourth = CloseUp(pixels.pair[3]);
  Store8(out, _mm_or_si64(first, _mm_slli_si64(second, 48)));
  Store8(out + 8, _mm_or_si64(_mm_srli_si64(second, 16), _mm_slli_si64(third, 32)));
  Store8(out + 16, _mm_or_si64(_mm_srli_si64(third, 32), _mm_slli_si64(fourth, 16)));
}

void PackRgb565Mmx(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo,
                   const Int16x4* greenULo, const Int16x4* greenVLo, const Int16x4* blueHi,
                   const Int16x4* redHi, const Int16x4* greenUHi, const Int16x4* greenVHi,
                   uint8_t* out) {
  StoreWords<6, 11>(
      ChannelsOf(luma, blueLo, redLo, greenULo, greenVLo, blueHi, redHi, greenUHi, greenVHi), out);
}

void PackRgb555Mmx(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo,
                   const Int16x4* greenULo, const Int16x4* greenVLo, const Int16x4* blueHi,
                   const Int16x4* redHi, const Int16x4* greenUHi, const Int16x4* greenVHi,
                   uint8_t* out) {
  StoreWords<5, 10>(
      ChannelsOf(luma, blueLo, redLo, greenULo, greenVLo, blueHi, redHi, greenUHi, greenVHi), out);
}

}  // namespace idsp
