/*
 * Builds the 64-bit deinterlacing table, whose finish step runs once, after the frame's last
 * chroma row.
 */
#include "simd/ops_64.h"
#include "yuy2/yuy2_kernels.h"

namespace idsp {

const Yuy2Kernels kSseYuy2Deint =
    Yuy2KernelsOf<false, simd::Ops64>::Deinterlace(&simd::Ops64::Finish);

}  // namespace idsp
