#include "simd/ops_128.h"
#include "yuy2/yuy2_kernels.h"

namespace idsp {

namespace {
constexpr Yuy2Kernels kStreamingPack =
    Yuy2KernelsOf<true, simd::Ops128>::Pack(&simd::Ops128::Fence);
constexpr Yuy2Kernels kStreamingDeint =
    Yuy2KernelsOf<true, simd::Ops128>::Deinterlace(&simd::Ops128::Fence);
}  // namespace

extern const Yuy2Kernels kSse2Yuy2Pack =
    Yuy2KernelsOf<false, simd::Ops128>::Pack(nullptr, &kStreamingPack);
// The pairs stream in every frame that has them: in the cache the SSE2 pair
// kernel is bound by its instructions, and streaming stores cost it nothing
// (1920x1080: 0.98-1.02x the time of ordinary stores), out of the cache they
// spare the reads of the output lines (0.58-0.72x). The AVX2 one took 1.35x
// the time streamed in the cache, so it streams by the frame rule only.
extern const Yuy2Kernels kSse2Yuy2Deint =
    Yuy2KernelsOf<false, simd::Ops128>::Deinterlace(nullptr, &kStreamingDeint, true);

}  // namespace idsp
