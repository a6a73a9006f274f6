#include <xmmintrin.h>

#include "yuy2/yuy2_pack_mmx.h"
#include "yuy2/yuy2_rows.h"

namespace idsp {
namespace {

constexpr int32_t kBlock = 16;

// avg(avg(outer, own), sharedAverage) with the rounding byte average, where
// sharedAverage is avg(own, other neighbour): for luma the average of the
// pair's two lines, computed once for both of them.
inline __m64 Blend(__m64 outer, __m64 own, __m64 sharedAverage) {
  return _mm_avg_pu8(_mm_avg_pu8(outer, own), sharedAverage);
}

class SseKernel {
 public:
  SseKernel(int32_t width, int32_t lumaOffset) : width_(width), brighten_(lumaOffset) {}

  template <SectionShape kShape>
  void Run(const Yuy2Section& section) const {
    RunBlocks<kBlock>(section, width_, [this](const Yuy2Section& lines, int32_t x) {
      const ptrdiff_t chromaX = x / 2;
      __m64 u = Load8(lines.u[1] + chromaX);
      __m64 v = Load8(lines.v[1] + chromaX);
      if (ChromaIsBlended(kShape)) {
        u = Blend(Load8(lines.u[0] + chromaX), u, _mm_avg_pu8(u, Load8(lines.u[2] + chromaX)));
        v = Blend(Load8(lines.v[0] + chromaX), v, _mm_avg_pu8(v, Load8(lines.v[2] + chromaX)));
      }
      __m64 low[2] = {};
      __m64 high[2] = {};
      Lines<kShape>(lines, x, low);
      Lines<kShape>(lines, x + 8, high);
      const ptrdiff_t out = 2 * static_cast<ptrdiff_t>(x);
      StoreYuy2Block(lines.dst[0] + out, brighten_(low[0]), brighten_(high[0]), u, v);
      if (HasBottomLine(kShape)) {
        StoreYuy2Block(lines.dst[1] + out, brighten_(low[1]), brighten_(high[1]), u, v);
      }
    });
  }

 private:
  // Luma of 8 pixels at x of the section's top and bottom line, before the
  // offset. The average of the two lines serves both blends.
  template <SectionShape kShape>
  static void Lines(const Yuy2Section& lines, int32_t x, __m64 result[2]) {
    const __m64 top = Load8(lines.luma[1] + x);
    result[0] = top;
    if (!HasBottomLine(kShape)) return;
    const __m64 bottom = Load8(lines.luma[2] + x);
    result[1] = bottom;
    if (!TopIsBlended(kShape) && !BottomIsBlended(kShape)) return;
    const __m64 pair = _mm_avg_pu8(top, bottom);
    if (TopIsBlended(kShape)) result[0] = Blend(Load8(lines.luma[0] + x), top, pair);
    if (BottomIsBlended(kShape)) result[1] = Blend(Load8(lines.luma[3] + x), bottom, pair);
  }

  int32_t width_;
  BrightenBytes brighten_;
};

}  // namespace

void DeinterlaceYuy2FrameSse(const Yuy2Frame& frame, int32_t lumaOffset) {
  DeinterlaceFrame(frame, SseKernel(frame.width, lumaOffset));
  _mm_empty();
}

}  // namespace idsp
