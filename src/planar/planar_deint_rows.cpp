#include "planar/planar_deint_rows.h"

#include "core/brightness.h"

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

using BlendKernel = void (*)(const PlaneRun& run, int32_t lumaOffset);

// The line structure both filters share: line 0 copied, lines 1 to H - 2
// blended, line H - 1 copied, for a plane of H lines. The copies and the
// blends cover disjoint lines, so each line is written exactly once.
void FilterLines(const PlaneKernels& copyKernels, BlendKernel blend, const PlaneRun& plane,
                 int32_t lumaOffset) {
  if (plane.width <= 0 || plane.lines <= 0) return;
  const auto line = [&plane](int32_t index, int32_t lines) {
    return PlaneRun{plane.dst + plane.dstPitch * index, plane.dstPitch,
                    plane.src + plane.srcPitch * index, plane.srcPitch, plane.width, lines};
  };
  CopyBrightened(copyKernels, line(0, 1), lumaOffset);
  if (plane.lines >= 3) blend(line(1, plane.lines - 2), lumaOffset);
  if (plane.lines >= 2) CopyBrightened(copyKernels, line(plane.lines - 1, 1), lumaOffset);
}

}  // namespace

void BlendInteriorLines(const PlaneRun& run, int32_t lumaOffset) {
  const ByteOffset offset(LimitLumaOffset(lumaOffset));
  uint8_t* dst = run.dst;
  const uint8_t* src = run.src;
  for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
    BlendLine(dst, src - run.srcPitch, src, src + run.srcPitch, run.width, offset);
  }
}

void DeinterlacePlane(const PlaneRun& plane, int32_t lumaOffset) {
  FilterLines(kScalarPlaneKernels, &BlendInteriorLines, plane, lumaOffset);
}

void DeinterlacePlaneMmx(const PlaneRun& plane, int32_t lumaOffset) {
  FilterLines(kMmxPlaneKernels, &BlendInteriorLinesMmx, plane, lumaOffset);
}

void DeinterlacePlaneSse2(const PlaneRun& plane, int32_t lumaOffset) {
  FilterLines(kSse2PlaneKernels, &BlendInteriorLinesSse2, plane, lumaOffset);
}

void DeinterlacePlaneAvx2(const PlaneRun& plane, int32_t lumaOffset) {
  FilterLines(kAvx2PlaneKernels, &BlendInteriorLinesAvx2, plane, lumaOffset);
}

}  // namespace idsp
