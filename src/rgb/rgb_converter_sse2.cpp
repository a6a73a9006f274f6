// The SSE2 RGB kernels: 16 pixels of a line per block.
#include "rgb/rgb_kernels.h"
#include "simd/ops_128.h"

namespace idsp {
namespace {

template <template <class> class LayoutOf>
using Sse2 = RgbKernelsOf<LayoutOf, simd::Ops128>;

}  // namespace

IDSP_RGB_LAYOUTS(IDSP_DEFINE_RGB_TABLES, Sse2)

}  // namespace idsp
