// The motion-adaptive deinterlacer on 128-bit SSE2 registers: blocks of 16
// samples, the same bytes as the scalar twin.
#include "adaptive/adaptive_kernels.h"
#include "adaptive/adaptive_rows.h"
#include "simd/ops_128.h"

namespace idsp {

void DeinterlaceFieldBandSse2(const FieldSource& source, int32_t firstLine, int32_t lines,
                              const FieldBand& band) {
  DeinterlaceBandBlocks<simd::Ops128>(source, firstLine, lines, band);
}

}  // namespace idsp
