/*
 * Builds the 256-bit pack and deinterlace tables, each pointing to a streaming twin that the frame
 * walks can use in its place.
 */
#include "simd/ops_128.h"
#include "simd/ops_256.h"
#include "yuy2/yuy2_kernels.h"

namespace idsp {

namespace {
// Streamed stores are weakly ordered, so this table's finish step is a fence.
constexpr Yuy2Kernels kStreamingPack =
    Yuy2KernelsOf<true, simd::Ops256, simd::Ops128>::Pack(&simd::Ops256::Fence);
constexpr Yuy2Kernels kStreamingDeint =
    Yuy2KernelsOf<true, simd::Ops256, simd::Ops128>::Deinterlace(&simd::Ops256::Fence);
}  // namespace

extern const Yuy2Kernels kAvx2Yuy2Pack =
    Yuy2KernelsOf<false, simd::Ops256, simd::Ops128>::Pack(nullptr, &kStreamingPack);
extern const Yuy2Kernels kAvx2Yuy2Deint =
    Yuy2KernelsOf<false, simd::Ops256, simd::Ops128>::Deinterlace(nullptr, &kStreamingDeint);

}  // namespace idsp
