/*
 * Builds the AVX2 row-kernel table.
 */
#include "simd/ops_128.h"
#include "simd/ops_256.h"
#include "source/source_load_kernels.h"

namespace idsp {

// Averaging 56-sample rows runs 32, 16, then 8 staged.
extern const SourceLoadKernels kAvx2SourceLoad = SourceLoadRows<simd::Ops256, simd::Ops128>::kTable;

}  // namespace idsp
