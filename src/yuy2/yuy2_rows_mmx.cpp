#include "yuy2/yuy2_pack_mmx.h"
#include "yuy2/yuy2_rows.h"

namespace idsp {
namespace {

constexpr int32_t kBlock = 16;

class MmxKernel {
 public:
  MmxKernel(int32_t width, int32_t lumaOffset) : width_(width), brighten_(lumaOffset) {}

  template <SectionShape kShape>
  void Run(const Yuy2Section& section) const {
    static_assert(kShape == SectionShape::kSingleLine, "the plain walk converts single lines");
    RunBlocks<kBlock>(section, width_, [this](const Yuy2Section& lines, int32_t x) {
      const uint8_t* luma = lines.luma[1] + x;
      StoreYuy2Block(lines.dst[0] + 2 * static_cast<ptrdiff_t>(x), brighten_(Load8(luma)), brighten_(Load8(luma + 8)),
                     Load8(lines.u[1] + x / 2), Load8(lines.v[1] + x / 2));
    });
  }

 private:
  int32_t width_;
  BrightenBytes brighten_;
};

}  // namespace

void PackYuy2FrameMmx(const Yuy2Frame& frame, int32_t lumaOffset, bool interlaced) {
  PackFrame(frame, interlaced, MmxKernel(frame.width, lumaOffset));
  _mm_empty();
}

}  // namespace idsp
