#include "simd/ops_128.h"

#include "planar/planar_kernels.h"

namespace idsp {

const PlaneKernels kSse2PlaneKernels = Kernels<simd::Ops128, simd::Ops128Low>::kTable;

}  // namespace idsp
