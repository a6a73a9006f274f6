// Pixel arithmetic written once over the vector operations of any width
// (ops_64.h, ops_128.h, ops_256.h): brightness and the two line blends of the
// deinterlacers.
#ifndef IDSP_SIMD_PIXEL_OPS_H
#define IDSP_SIMD_PIXEL_OPS_H

#include <stdint.h>

#include "core/brightness.h"
#include "simd/ops_64.h"

namespace idsp {
namespace simd {
namespace {

// clamp(x + delta, 0, 255) in every byte lane for a delta of -255 to 255
// given as its positive and its negative part (one of the two 0 in each lane):
// an unsigned saturating add, then an unsigned saturating subtract.
template <class O>
struct SaturatingDelta {
  typename O::Vec add;
  typename O::Vec subtract;

  typename O::Vec operator()(typename O::Vec bytes) const {
    return O::SubtractSaturatedU8(O::AddSaturatedU8(bytes, add), subtract);
  }
};

// The brightness offset, clamp(x + lumaOffset, 0, 255), exact for every
// offset (offsets beyond +-255 saturate every sample alike).
template <class O>
SaturatingDelta<O> BrightnessOf(int32_t lumaOffset) {
  const SaturatingOffset offset = SplitLumaOffset(lumaOffset);
  return SaturatingDelta<O>{O::Splat8(offset.add), O::Splat8(offset.subtract)};
}

// The brightness offset as its one non-empty saturating step, for an offset
// whose direction (StepOf) is kStep: one operation where the blend before it
// leaves the processor little room for a step that changes nothing.
template <class O, BrightnessStep kStep>
struct OneStepBrightness {
  explicit OneStepBrightness(int32_t lumaOffset) {
    const SaturatingOffset split = SplitLumaOffset(lumaOffset);
    offset = O::Splat8(kStep == BrightnessStep::kRaise ? split.add : split.subtract);
  }
  typename O::Vec operator()(typename O::Vec bytes) const {
    if constexpr (kStep == BrightnessStep::kRaise) return O::AddSaturatedU8(bytes, offset);
    if constexpr (kStep == BrightnessStep::kLower) return O::SubtractSaturatedU8(bytes, offset);
    return bytes;
  }
  typename O::Vec offset;
};

// The 1-2-1 blend of a line with its neighbours as nested rounding byte
// averages, avg(avg(outer, own), avg(own, other)): never below the exact
// blend and at most 1 above it. The second average is passed in, so that two
// lines blended from the same pair of middle lines share it.
template <class O, class T>
T NestedAverage(T outer, T own, T ownAndOther) {
  return O::Average(O::Average(outer, own), ownAndOther);
}

// The 1-2-1 blend of the planar deinterlacers, (p >> 2) + (q >> 2) +
// (min(m + 1, 255) >> 1), each term truncated (255 lines blend to 253). It is
// formed from the rounding byte average, which adds in nine bits: p & 0xFC
// and q & 0xFC are multiples of 4, so their average 2 * ((p >> 2) + (q >> 2))
// is exact and even. Averaged with that even sum, min(m, 254) gives the
// middle term: its rounding adds 1 to an even m, which the halving drops
// again (m / 2), and to an odd m, which it carries ((m + 1) / 2); 255 is
// taken as 254, whose half, 127, is min(256, 255) >> 1.
template <class O>
typename O::Vec QuarterBlend(typename O::Vec p, typename O::Vec m, typename O::Vec q) {
  const typename O::Vec quarterMask = O::Splat8(0xFC);
  const typename O::Vec outerTwice = O::Average(O::And(p, quarterMask), O::And(q, quarterMask));
  return O::Average(outerTwice, O::MinU8(m, O::Splat8(254)));
}

// The same blend on MMX registers, which have no byte average: each term
// masked and shifted within its byte (0xFC before >> 2, 0xFE before >> 1, so
// that no bit crosses into the neighbouring byte), then summed with
// saturating adds that never clip (at most 63 + 63 + 127 = 253).
template <>
inline Ops64::Vec QuarterBlend<Ops64>(Ops64::Vec p, Ops64::Vec m, Ops64::Vec q) {
  using O = Ops64;
  const O::Vec quarterMask = O::Splat8(0xFC);
  const O::Vec roundedMiddle = O::AddSaturatedU8(m, O::Splat8(1));
  const O::Vec abovePart = O::ShiftRight64<2>(O::And(p, quarterMask));
  const O::Vec belowPart = O::ShiftRight64<2>(O::And(q, quarterMask));
  const O::Vec middlePart = O::ShiftRight64<1>(O::And(roundedMiddle, O::Splat8(0xFE)));
  return O::AddSaturatedU8(O::AddSaturatedU8(abovePart, belowPart), middlePart);
}

}  // namespace
}  // namespace simd
}  // namespace idsp

#endif  // IDSP_SIMD_PIXEL_OPS_H
