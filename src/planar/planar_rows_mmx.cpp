#include <mmintrin.h>
#include <string.h>

#include "core/brightness_mmx.h"
#include "planar/planar_rows.h"

namespace idsp {
namespace {

constexpr int32_t kBlock = 8;

struct CopyBlock {
  __m64 operator()(__m64 value) const { return value; }
};

template <class Kernel>
void RunLine(uint8_t* dst, const uint8_t* src, int32_t width, const Kernel& kernel) {
  int32_t x = 0;
  for (; x + kBlock <= width; x += kBlock) Store8(dst + x, kernel(Load8(src + x)));
  const int32_t rest = width - x;
  if (rest > 0) {
    uint8_t staged[kBlock] = {};
    memcpy(staged, src + x, static_cast<size_t>(rest));
    Store8(staged, kernel(Load8(staged)));
    memcpy(dst + x, staged, static_cast<size_t>(rest));
  }
}

template <class Kernel>
void RunPlane(const PlaneRun& run, const Kernel& kernel) {
  if (run.width > 0) {
    uint8_t* dst = run.dst;
    const uint8_t* src = run.src;
    for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
      RunLine(dst, src, run.width, kernel);
    }
  }
  _mm_empty();
}

}  // namespace

void CopyPlaneMmx(const PlaneRun& run) { RunPlane(run, CopyBlock{}); }

void BrightenPlaneMmx(const PlaneRun& run, int32_t lumaOffset) {
  RunPlane(run, BrightenBytes(lumaOffset));
}

}  // namespace idsp
