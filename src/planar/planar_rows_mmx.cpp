#include <mmintrin.h>
#include <string.h>

#include "core/brightness.h"
#include "planar/planar_rows.h"

namespace idsp {
namespace {

constexpr int32_t kBlock = 8;

struct CopyBlock {
  __m64 operator()(__m64 value) const { return value; }
};

struct BrightenBlock {
  __m64 add;
  __m64 subtract;
  __m64 operator()(__m64 value) const {
    return _mm_subs_pu8(_mm_adds_pu8(value, add), subtract);
  }
};

template <class Kernel>
void RunLine(uint8_t* dst, const uint8_t* src, int32_t width, const Kernel& kernel) {
  int32_t x = 0;
  for (; x + kBlock <= width; x += kBlock) {
    __m64 value;
    memcpy(&value, src + x, kBlock);
    value = kernel(value);
    memcpy(dst + x, &value, kBlock);
  }
  const int32_t rest = width - x;
  if (rest > 0) {
    uint8_t staged[kBlock] = {};
    memcpy(staged, src + x, static_cast<size_t>(rest));
    __m64 value;
    memcpy(&value, staged, kBlock);
    value = kernel(value);
    memcpy(staged, &value, kBlock);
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
  const SaturatingOffset offset = SplitLumaOffset(lumaOffset);
  RunPlane(run, BrightenBlock{_mm_set1_pi8(static_cast<char>(offset.add)),
                              _mm_set1_pi8(static_cast<char>(offset.subtract))});
}

}  // namespace idsp
