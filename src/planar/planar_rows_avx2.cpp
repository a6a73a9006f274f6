#include "planar/planar_kernels.h"
#include "simd/ops_128.h"
#include "simd/ops_256.h"

namespace idsp {

extern const PlaneKernels kAvx2PlaneKernels = Kernels<simd::Ops256, simd::Ops128, simd::Ops128Low>::kTable;

}  // namespace idsp
