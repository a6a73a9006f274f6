// The SSE2 RGB kernels: 16 pixels of a line per block.
#include "rgb/rgb_kernels.h"
#include "simd/ops_128.h"

namespace idsp {
namespace {

template <template <class> class LayoutOf>
using Sse2 = RgbKernelsOf<LayoutOf, simd::Ops128>;

}  // namespace

const RgbKernels kRgb32Sse2 = Sse2<Rgb32Layout>::kPlain;
const RgbKernels kRgb24Sse2 = Sse2<Rgb24Layout>::kPlain;
const RgbKernels kRgb565Sse2 = Sse2<Rgb565Layout>::kPlain;
const RgbKernels kRgb555Sse2 = Sse2<Rgb555Layout>::kPlain;
const RgbDeintKernels kRgb32DeintSse2 = Sse2<Rgb32Layout>::kDeinterlacing;
const RgbDeintKernels kRgb24DeintSse2 = Sse2<Rgb24Layout>::kDeinterlacing;
const RgbDeintKernels kRgb565DeintSse2 = Sse2<Rgb565Layout>::kDeinterlacing;
const RgbDeintKernels kRgb555DeintSse2 = Sse2<Rgb555Layout>::kDeinterlacing;

}  // namespace idsp
