#include "planar/planar_rows.h"

#include <string.h>

#include "core/brightness.h"
#include "source/source_load.h"

namespace idsp {
namespace {

// The offset as a clamp and a wrapping add on bytes: clamp(x + offset, 0, 255)
// equals clamp(x, low, high) + offset with low = max(-offset, 0) and high =
// min(255 - offset, 255), and the sum never leaves 0 to 255.
struct ByteOffset {
  uint8_t low;
  uint8_t high;
  uint8_t add;  // the offset modulo 256

  explicit ByteOffset(int32_t limitedOffset)
      : low(static_cast<uint8_t>(limitedOffset < 0 ? -limitedOffset : 0)),
        high(static_cast<uint8_t>(limitedOffset > 0 ? 255 - limitedOffset : 255)),
        add(static_cast<uint8_t>(limitedOffset)) {}

  uint8_t operator()(uint8_t sample) const {
    const uint8_t belowHigh = sample > high ? high : sample;
    return static_cast<uint8_t>((belowHigh < low ? low : belowHigh) + add);
  }
};

// In byte operations the compiler vectorises without widening: the 16-bit
// form took 1.2-1.4x the time of a field separation by line pairs.
void BrightenPlane(const PlaneRun& run, int32_t lumaOffset) {
  const ByteOffset bright(LimitLumaOffset(lumaOffset));
  uint8_t* dst = run.dst;
  const uint8_t* src = run.src;
  // The width is read once: stores through dst could alias run, and a bound
  // reloaded on every sample keeps the compiler from vectorising the loop.
  const int32_t width = run.width;
  for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
    for (int32_t x = 0; x < width; ++x) dst[x] = bright(src[x]);
  }
}

// One output line from three source lines: (p + 2m + q + 2) >> 2 of the
// brightened samples. It is computed as (floor((p + q) / 2) + m + 1) >> 1,
// which is the same for all bytes (when p + q is odd both forms round the same
// way), and the floor average as the rounded one less the lost low bit, so
// every step is a byte operation the compiler vectorises without widening.
void BlendLine(uint8_t* __restrict dst, const uint8_t* __restrict above,
               const uint8_t* __restrict middle, const uint8_t* __restrict below, int32_t width,
               ByteOffset bright) {
  for (int32_t x = 0; x < width; ++x) {
    const uint8_t p = bright(above[x]);
    const uint8_t m = bright(middle[x]);
    const uint8_t q = bright(below[x]);
    const uint8_t outer = static_cast<uint8_t>(((p + q + 1) >> 1) - ((p ^ q) & 1));
    dst[x] = static_cast<uint8_t>((outer + m + 1) >> 1);
  }
}

void BlendInteriorLines(const PlaneRun& run, int32_t lumaOffset) {
  const ByteOffset offset(LimitLumaOffset(lumaOffset));
  uint8_t* dst = run.dst;
  const uint8_t* src = run.src;
  for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
    BlendLine(dst, src - run.srcPitch, src, src + run.srcPitch, run.width, offset);
  }
}

// A pair at a time, each pair's two lines by the copy or the brightening.
void SeparateFieldsByPairs(const FieldRun& run, int32_t lumaOffset) {
  for (int32_t k = 0; k < run.pairs; ++k) {
    if (lumaOffset == 0) {
      CopyPlane(LinePair(run, k));
    } else {
      BrightenPlane(LinePair(run, k), lumaOffset);
    }
  }
}

}  // namespace

void CopyPlane(const PlaneRun& run) {
  if (run.width <= 0) return;
  uint8_t* dst = run.dst;
  const uint8_t* src = run.src;
  for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
    memcpy(dst, src, static_cast<size_t>(run.width));
  }
}

void CopyPlaneByStringMoves(const PlaneRun& run) {
  if (run.width < kStringMoveBytes) {
    CopyPlane(run);
    return;
  }
  uint8_t* dst = run.dst;
  const uint8_t* src = run.src;
  for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
    void* to = dst;
    const void* from = src;
    size_t bytes = static_cast<size_t>(run.width);
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(bytes) : : "memory");
  }
}

const PlaneKernels kScalarPlaneKernels{&CopyPlane, &BrightenPlane, &BlendInteriorLines,
                                       &SeparateFieldsByPairs, nullptr, nullptr,
                                       &kScalarSourceLoad};

}  // namespace idsp
