#include "planar/planar_kernels.h"
#include "simd/ops_128.h"

namespace idsp {

extern const PlaneKernels kSse2PlaneKernels = Kernels<simd::Ops128, simd::Ops128Low>::kTable;

}  // namespace idsp
