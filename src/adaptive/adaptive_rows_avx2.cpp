// The motion-adaptive deinterlacer on 256-bit AVX2 registers: blocks of 32
// samples, the same bytes as the scalar twin.
#include "adaptive/adaptive_kernels.h"
#include "adaptive/adaptive_rows.h"
#include "simd/ops_256.h"

namespace idsp {

void DeinterlaceFieldBandAvx2(const FieldSource& source, int32_t firstLine, int32_t lines,
                              const FieldBand& band) {
  DeinterlaceBandBlocks<simd::Ops256>(source, firstLine, lines, band);
}

}  // namespace idsp
