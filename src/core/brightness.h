// The brightness offset: clamp(x + lumaOffset, 0, 255) for every luma sample.
#ifndef IDSP_CORE_BRIGHTNESS_H
#define IDSP_CORE_BRIGHTNESS_H

#include <stdint.h>

#include <type_traits>

namespace idsp {

// Static helpers: every file keeps its own copy, built with its own flags.

// Any offset beyond +-255 saturates every sample, so offsets are limited to
// that range before any arithmetic; the result is the same and sums of a sample
// and the offset cannot overflow.
static constexpr int32_t LimitLumaOffset(int32_t lumaOffset) {
  return lumaOffset < -255 ? -255 : (lumaOffset > 255 ? 255 : lumaOffset);
}

static constexpr uint8_t Brighten(uint8_t sample, int32_t limitedOffset) {
  const int32_t value = sample + limitedOffset;
  return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// The offset as the two unsigned saturating steps of the SIMD kernels:
// x + add (saturated at 255), then - subtract (saturated at 0). One of the two
// is always 0, so this is exactly clamp(x + lumaOffset, 0, 255).
struct SaturatingOffset {
  uint8_t add;
  uint8_t subtract;
};

static constexpr SaturatingOffset SplitLumaOffset(int32_t lumaOffset) {
  const int32_t limited = LimitLumaOffset(lumaOffset);
  return SaturatingOffset{static_cast<uint8_t>(limited > 0 ? limited : 0),
                          static_cast<uint8_t>(limited < 0 ? -limited : 0)};
}

// Which of the offset's two saturating steps is not empty, if either: a
// kernel with a variant for each direction takes that one step alone.
enum class BrightnessStep { kNone, kRaise, kLower };

static constexpr BrightnessStep StepOf(int32_t lumaOffset) {
  const int32_t limited = LimitLumaOffset(lumaOffset);
  return limited > 0 ? BrightnessStep::kRaise
                     : (limited < 0 ? BrightnessStep::kLower : BrightnessStep::kNone);
}

// Calls run with the offset's step as a compile-time constant
// (std::integral_constant<BrightnessStep, ...>), for kernels with a variant
// for each direction.
template <class Run>
static void WithBrightnessStep(int32_t lumaOffset, const Run& run) {
  using Step = BrightnessStep;
  switch (StepOf(lumaOffset)) {
    case Step::kNone: run(std::integral_constant<Step, Step::kNone>{}); return;
    case Step::kRaise: run(std::integral_constant<Step, Step::kRaise>{}); return;
    case Step::kLower: run(std::integral_constant<Step, Step::kLower>{}); return;
  }
}

}  // namespace idsp

#endif  // IDSP_CORE_BRIGHTNESS_H
