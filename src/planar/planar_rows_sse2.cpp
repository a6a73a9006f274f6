/*
 * Fills the SSE2 plane table from 16- and 8-byte block operations, with its chroma cut.
 */
#include "planar/planar_kernels.h"
#include "simd/ops_128.h"
#include "source/source_load.h"

namespace idsp {

extern const PlaneKernels kSse2PlaneKernels =
    WithChromaCut(Kernels<simd::Ops128, simd::Ops128Low>::kTable, kSse2SourceLoad);

}  // namespace idsp
