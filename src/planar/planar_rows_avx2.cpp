/*
 * Fills the AVX2 plane table from 32-, 16- and 8-byte block operations, with the AVX2 chroma cut.
 */
#include "planar/planar_kernels.h"
#include "simd/ops_128.h"
#include "simd/ops_256.h"
#include "source/source_load.h"

namespace idsp {

extern const PlaneKernels kAvx2PlaneKernels = WithChromaCut(
    Kernels<simd::Ops256, simd::Ops128, simd::Ops128Low>::kTable, kAvx2SourceLoad);

}  // namespace idsp
