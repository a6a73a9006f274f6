#include "simd/ops_128.h"
#include "yuy2/yuy2_kernels.h"

namespace idsp {

namespace {
constexpr Yuy2Kernels kStreamingPack =
    Yuy2KernelsOf<true, simd::Ops128>::Pack(&simd::Ops128::Fence);
constexpr Yuy2Kernels kStreamingDeint =
    Yuy2KernelsOf<true, simd::Ops128>::Deinterlace(&simd::Ops128::Fence);
}  // namespace

const Yuy2Kernels kSse2Yuy2Pack =
    Yuy2KernelsOf<false, simd::Ops128>::Pack(nullptr, &kStreamingPack);
const Yuy2Kernels kSse2Yuy2Deint =
    Yuy2KernelsOf<false, simd::Ops128>::Deinterlace(nullptr, &kStreamingDeint);

}  // namespace idsp
