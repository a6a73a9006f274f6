#include <emmintrin.h>

#include "yuy2/yuy2_blocks_wide.h"
#include "yuy2/yuy2_ops_128.h"
#include "yuy2/yuy2_rows.h"

namespace idsp {

void PackYuy2FrameSse2(const Yuy2Frame& frame, int32_t lumaOffset, bool interlaced) {
  PackFrame(frame, interlaced, WidePackKernel<Yuy2Ops128>(frame.width, lumaOffset));
}

void DeinterlaceYuy2FrameSse2(const Yuy2Frame& frame, int32_t lumaOffset) {
  DeinterlaceFrame(frame, WideDeintKernel<Yuy2Ops128>(frame.width, lumaOffset));
  _mm_sfence();
}

}  // namespace idsp
