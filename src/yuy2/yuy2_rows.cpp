#include "yuy2/yuy2_rows.h"

#include "core/brightness.h"

namespace idsp {
namespace {

// One pixel pair at a time. The offset is limited to +-255 first, which gives
// the same clamp for every offset and keeps the sums in range.
class ScalarKernel {
 public:
  ScalarKernel(int32_t width, int32_t lumaOffset)
      : width_(width), offset_(LimitLumaOffset(lumaOffset)) {}

  template <SectionShape kShape>
  void Run(const Yuy2Section& section) const {
    constexpr bool kChromaBlended = ChromaIsBlended(kShape);
    const uint8_t* const* luma = section.luma;
    WriteLine<TopIsBlended(kShape), kChromaBlended>(section.dst[0], luma[0], luma[1], luma[2],
                                                    section);
    if (HasBottomLine(kShape)) {
      WriteLine<BottomIsBlended(kShape), kChromaBlended>(section.dst[1], luma[1], luma[2],
                                                         luma[3], section);
    }
  }

 private:
  uint8_t Bright(uint8_t sample) const { return Brighten(sample, offset_); }

  static uint8_t Blend(int32_t above, int32_t own, int32_t below) {
    return static_cast<uint8_t>((above + 2 * own + below + 2) >> 2);
  }

  // Chroma sample k of a section: its own row, or the blend of three rows.
  template <bool kBlended>
  static uint8_t Chroma(const uint8_t* const* rows, int32_t k) {
    return kBlended ? Blend(rows[0][k], rows[1][k], rows[2][k]) : rows[1][k];
  }

  template <bool kBlended>
  uint8_t Luma(const uint8_t* above, const uint8_t* own, const uint8_t* below, int32_t x) const {
    if (!kBlended) return Bright(own[x]);
    return Blend(Bright(above[x]), Bright(own[x]), Bright(below[x]));
  }

  template <bool kLumaBlended, bool kChromaBlended>
  void WriteLine(uint8_t* dst, const uint8_t* above, const uint8_t* own, const uint8_t* below,
                 const Yuy2Section& section) const {
    int32_t x = 0;
    for (; x + 1 < width_; x += 2, dst += 4) {
      const int32_t k = x >> 1;
      dst[0] = Luma<kLumaBlended>(above, own, below, x);
      dst[1] = Chroma<kChromaBlended>(section.u, k);
      dst[2] = Luma<kLumaBlended>(above, own, below, x + 1);
      dst[3] = Chroma<kChromaBlended>(section.v, k);
    }
    if (x < width_) {
      dst[0] = Luma<kLumaBlended>(above, own, below, x);
      dst[1] = Chroma<kChromaBlended>(section.u, x >> 1);
    }
  }

  int32_t width_;
  int32_t offset_;
};

}  // namespace

void PackYuy2Frame(const Yuy2Frame& frame, int32_t lumaOffset, bool interlaced) {
  PackFrame(frame, interlaced, ScalarKernel(frame.width, lumaOffset));
}

void DeinterlaceYuy2Frame(const Yuy2Frame& frame, int32_t lumaOffset) {
  DeinterlaceFrame(frame, ScalarKernel(frame.width, lumaOffset));
}

}  // namespace idsp
