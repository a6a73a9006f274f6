// The SSE2 RGB kernels: 16 pixels of a line per block.
#include "rgb/rgb_kernels.h"
#include "simd/ops_128.h"

namespace idsp {

IDSP_RGB_LAYOUTS(IDSP_DEFINE_RGB_TABLES, Sse2, simd::Ops128)

}  // namespace idsp
