#include "planar/planar_deint_rows.h"

#include "core/brightness.h"

namespace idsp {
namespace {

// One output line from three source lines. Written as a plain loop over
// independent samples in 32-bit arithmetic so that the compiler vectorises it.
void BlendLine(uint8_t* __restrict dst, const uint8_t* __restrict above,
               const uint8_t* __restrict middle, const uint8_t* __restrict below, int32_t width,
               int32_t limitedOffset) {
  for (int32_t x = 0; x < width; ++x) {
    const int32_t p = Brighten(above[x], limitedOffset);
    const int32_t m = Brighten(middle[x], limitedOffset);
    const int32_t q = Brighten(below[x], limitedOffset);
    dst[x] = static_cast<uint8_t>((p + 2 * m + q + 2) >> 2);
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
  CopyLumaPlane(copyKernels, line(0, 1), lumaOffset);
  if (plane.lines >= 3) blend(line(1, plane.lines - 2), lumaOffset);
  if (plane.lines >= 2) CopyLumaPlane(copyKernels, line(plane.lines - 1, 1), lumaOffset);
}

}  // namespace

void BlendInteriorLines(const PlaneRun& run, int32_t lumaOffset) {
  const int32_t offset = LimitLumaOffset(lumaOffset);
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

}  // namespace idsp
