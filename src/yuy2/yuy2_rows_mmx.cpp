/*
 * Builds the 64-bit packing table, whose finish step runs once per frame, after the last line.
 */
#include "simd/ops_64.h"
#include "yuy2/yuy2_kernels.h"

namespace idsp {

const Yuy2Kernels kMmxYuy2Pack = Yuy2KernelsOf<false, simd::Ops64>::Pack(&simd::Ops64::Finish);

}  // namespace idsp
