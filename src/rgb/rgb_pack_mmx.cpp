/*
 * Converts eight pixels of one line from luma bytes and ready-made chroma terms into each RGB
 * layout with 64-bit vector operations. Every generated packer passes its arguments to Pack, where
 * ChannelsOf computes the blue, green and red bytes and the layout's Store interleaves and writes
 * them. The arithmetic is the same for all layouts; they differ only in the store. No state is
 * kept between calls.
 */
#include "rgb/rgb_pack_mmx.h"

#include "rgb/rgb_layouts.h"
#include "simd/line.h"
#include "simd/ops_64.h"

namespace idsp {
namespace {

using O = simd::Ops64;

// (luma16 + term) >> 4 per lane. The sums lie between -3629 and 7680, so the
// saturating additions never saturate.
O::Vec Sixteenths(O::Vec luma16, const Int16x4* term) {
  return O::ShiftRightArithmetic16<4>(O::AddSaturated16(luma16, O::Load(term)));
}

// Both green terms are added before the one shift, so the fraction is dropped once, from the full
// sum. Shifting each part separately could lose one more.
O::Vec GreenSixteenths(O::Vec luma16, const Int16x4* greenU, const Int16x4* greenV) {
  return O::ShiftRightArithmetic16<4>(
      O::AddSaturated16(O::AddSaturated16(luma16, O::Load(greenU)), O::Load(greenV)));
}

// Each channel clamp(floor((luma * 16 + term) / 16), 0, 255), the unsigned
// saturating pack doing the clamp.
Channels<O> ChannelsOf(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo,
                       const Int16x4* greenULo, const Int16x4* greenVLo, const Int16x4* blueHi,
                       const Int16x4* redHi, const Int16x4* greenUHi, const Int16x4* greenVHi) {
  // Reads eight luma bytes. The Lo terms belong to pixels 0 to 3 and the Hi terms to pixels 4 to
  // 7, four 16-bit lanes each.
  const O::Vec bytes = O::Load(luma);
  const O::Vec luma16Lo = O::ShiftLeft16<4>(O::InterleaveLow8(bytes, O::Zero()));
  const O::Vec luma16Hi = O::ShiftLeft16<4>(O::InterleaveHigh8(bytes, O::Zero()));
  // The arithmetic shift keeps the sign, so the pack can clamp at both ends: luma 16 with term
  // -300 gives -44, then -3, stored as 0; luma 255 with term 320 gives 4400, then 275, stored as
  // 255. The initializers follow the member order blue, green, red, unlike the parameters.
  return Channels<O>{
      O::PackSaturatedU16(Sixteenths(luma16Lo, blueLo), Sixteenths(luma16Hi, blueHi)),
      O::PackSaturatedU16(GreenSixteenths(luma16Lo, greenULo, greenVLo),
                          GreenSixteenths(luma16Hi, greenUHi, greenVHi)),
      O::PackSaturatedU16(Sixteenths(luma16Lo, redLo), Sixteenths(luma16Hi, redHi))};
}

// Eight pixels of one line in the layout.
template <template <class> class Layout>
void Pack(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo, const Int16x4* greenULo,
          const Int16x4* greenVLo, const Int16x4* blueHi, const Int16x4* redHi,
          const Int16x4* greenUHi, const Int16x4* greenVHi, uint8_t* out) {
  Layout<O>::template Store<simd::OrdinaryStores<O>>(
      ChannelsOf(luma, blueLo, redLo, greenULo, greenVLo, blueHi, redHi, greenUHi, greenVHi), out);
}

}  // namespace

// The parameters must match PixelPacker exactly: a different list would define an overload and
// leave the header's declaration without a body.
#define IDSP_DEFINE_MMX_PACKER(Name, ...)                                                          \
  void Pack##Name##Mmx(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo,           \
                       const Int16x4* greenULo, const Int16x4* greenVLo, const Int16x4* blueHi,    \
                       const Int16x4* redHi, const Int16x4* greenUHi, const Int16x4* greenVHi,     \
                       uint8_t* out) {                                                             \
    Pack<Name##Layout>(luma, blueLo, redLo, greenULo, greenVLo, blueHi, redHi, greenUHi, greenVHi, \
                       out);                                                                       \
  }
IDSP_RGB_LAYOUTS(IDSP_DEFINE_MMX_PACKER)

}  // namespace idsp
