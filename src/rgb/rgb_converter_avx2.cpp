// The AVX2 RGB kernels: 32 pixels of a line per block, the ends of lines in
// blocks of 16.
#include "rgb/rgb_kernels.h"
#include "simd/ops_128.h"
#include "simd/ops_256.h"

namespace idsp {
namespace {

template <template <class> class LayoutOf>
using Avx2 = RgbKernelsOf<LayoutOf, simd::Ops256, simd::Ops128>;

}  // namespace

const RgbKernels kRgb32Avx2 = Avx2<Rgb32Layout>::kPlain;
const RgbKernels kRgb24Avx2 = Avx2<Rgb24Layout>::kPlain;
const RgbKernels kRgb565Avx2 = Avx2<Rgb565Layout>::kPlain;
const RgbKernels kRgb555Avx2 = Avx2<Rgb555Layout>::kPlain;
const RgbDeintKernels kRgb32DeintAvx2 = Avx2<Rgb32Layout>::kDeinterlacing;
const RgbDeintKernels kRgb24DeintAvx2 = Avx2<Rgb24Layout>::kDeinterlacing;
const RgbDeintKernels kRgb565DeintAvx2 = Avx2<Rgb565Layout>::kDeinterlacing;
const RgbDeintKernels kRgb555DeintAvx2 = Avx2<Rgb555Layout>::kDeinterlacing;

}  // namespace idsp
