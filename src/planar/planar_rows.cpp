#include "planar/planar_rows.h"

#include <string.h>

#include "core/brightness.h"

namespace idsp {

void CopyPlane(const PlaneRun& run) {
  if (run.width <= 0) return;
  uint8_t* dst = run.dst;
  const uint8_t* src = run.src;
  for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
    memcpy(dst, src, static_cast<size_t>(run.width));
  }
}

void BrightenPlane(const PlaneRun& run, int32_t lumaOffset) {
  const int32_t offset = LimitLumaOffset(lumaOffset);
  uint8_t* dst = run.dst;
  const uint8_t* src = run.src;
  // The width is read once: stores through dst could alias run, and a bound
  // reloaded on every sample keeps the compiler from vectorising the loop.
  const int32_t width = run.width;
  for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
    for (int32_t x = 0; x < width; ++x) dst[x] = Brighten(src[x], offset);
  }
}

}  // namespace idsp
