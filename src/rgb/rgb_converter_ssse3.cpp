// The SSSE3 RGB kernels: the SSE2 kernels of the three-byte layouts, whose pixels
// the byte shuffle gathers (rgb_layouts.h picks it wherever the instruction
// set has it); 16 pixels of a line per block. The other layouts gain nothing
// from SSSE3 and have no class of it (core/wide_sets.h).
#include "rgb/rgb_kernels.h"
#include "simd/ops_128.h"

namespace idsp {

IDSP_DEFINE_RGB_TABLES(Rgb24, Ssse3, simd::Ops128)
IDSP_DEFINE_RGB_TABLES(Rgb888, Ssse3, simd::Ops128)

}  // namespace idsp
