#include "rgb/rgb_pack_mmx.h"

#include "rgb/rgb_layouts.h"
#include "simd/ops_64.h"

namespace idsp {
namespace {

using O = simd::Ops64;

// (luma16 + term) >> 4 per lane. The sums lie between -3629 and 7680, so the
// saturating additions never saturate.
O::Vec Sixteenths(O::Vec luma16, const Int16x4* term) {
  return O::ShiftRightArithmetic16<4>(O::AddSaturated16(luma16, O::Load(term)));
}

O::Vec GreenSixteenths(O::Vec luma16, const Int16x4* greenU, const Int16x4* greenV) {
  return O::ShiftRightArithmetic16<4>(
      O::AddSaturated16(O::AddSaturated16(luma16, O::Load(greenU)), O::Load(greenV)));
}

// Each channel clamp(floor((luma * 16 + term) / 16), 0, 255), the unsigned
// saturating pack doing the clamp.
Channels<O> ChannelsOf(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo,
                       const Int16x4* greenULo, const Int16x4* greenVLo, const Int16x4* blueHi,
                       const Int16x4* redHi, const Int16x4* greenUHi, const Int16x4* greenVHi) {
  const O::Vec bytes = O::Load(luma);
  const O::Vec luma16Lo = O::ShiftLeft16<4>(O::InterleaveLow8(bytes, O::Zero()));
  const O::Vec luma16Hi = O::ShiftLeft16<4>(O::InterleaveHigh8(bytes, O::Zero()));
  return Channels<O>{
      O::PackSaturatedU16(Sixteenths(luma16Lo, blueLo), Sixteenths(luma16Hi, blueHi)),
      O::PackSaturatedU16(GreenSixteenths(luma16Lo, greenULo, greenVLo),
                          GreenSixteenths(luma16Hi, greenUHi, greenVHi)),
      O::PackSaturatedU16(Sixteenths(luma16Lo, redLo), Sixteenths(luma16Hi, redHi))};
}

template <int kGreenBits, int kRedShift>
void StoreWords(const Channels<O>& channels, uint8_t* out) {
  const WordHalves<O> words = WordsOf<O, kGreenBits, kRedShift>(channels);
  O::Store(out, words.low);
  O::Store(out + 8, words.high);
}

}  // namespace

void PackRgb32Mmx(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo,
                  const Int16x4* greenULo, const Int16x4* greenVLo, const Int16x4* blueHi,
                  const Int16x4* redHi, const Int16x4* greenUHi, const Int16x4* greenVHi,
                  uint8_t* out) {
  const PixelQuads<O> pixels = QuadsOf(
      ChannelsOf(luma, blueLo, redLo, greenULo, greenVLo, blueHi, redHi, greenUHi, greenVHi));
  for (int i = 0; i < 4; ++i) O::Store(out + 8 * i, pixels.quad[i]);
}

void PackRgb24Mmx(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo,
                  const Int16x4* greenULo, const Int16x4* greenVLo, const Int16x4* blueHi,
                  const Int16x4* redHi, const Int16x4* greenUHi, const Int16x4* greenVHi,
                  uint8_t* out) {
  const PixelQuads<O> pixels = QuadsOf(
      ChannelsOf(luma, blueLo, redLo, greenULo, greenVLo, blueHi, redHi, greenUHi, greenVHi));
  // Four groups of six bytes into three vectors of eight.
  const O::Vec first = CloseUpPixelPairs<O>(pixels.quad[0]);
  const O::Vec second = CloseUpPixelPairs<O>(pixels.quad[1]);
  const O::Vec third = CloseUpPixelPairs<O>(pixels.quad[2]);
  const O::Vec fourth = CloseUpPixelPairs<O>(pixels.quad[3]);
  O::Store(out, O::Or(first, O::ShiftLeft64<48>(second)));
  O::Store(out + 8, O::Or(O::ShiftRight64<16>(second), O::ShiftLeft64<32>(third)));
  O::Store(out + 16, O::Or(O::ShiftRight64<32>(third), O::ShiftLeft64<16>(fourth)));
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
