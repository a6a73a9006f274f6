/*
 * Builds the SSE2 row-kernel table.
 */
#include "simd/ops_128.h"
#include "source/source_load_kernels.h"

namespace idsp {

// Leftovers smaller than a block are staged.
extern const SourceLoadKernels kSse2SourceLoad = SourceLoadRows<simd::Ops128>::kTable;

}  // namespace idsp
