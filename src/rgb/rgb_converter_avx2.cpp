// The AVX2 RGB kernels: 32 pixels of a line per block, the ends of lines in
// blocks of 16.
#include "rgb/rgb_kernels.h"
#include "simd/ops_128.h"
#include "simd/ops_256.h"

namespace idsp {

IDSP_RGB_LAYOUTS(IDSP_DEFINE_RGB_TABLES, Avx2, simd::Ops256, simd::Ops128)

}  // namespace idsp
