#include "planar/planar_blocks_wide.h"
#include "planar/planar_deint_rows.h"
#include "planar/planar_ops_128.h"

namespace idsp {

void BrightenPlaneSse2(const PlaneRun& run, int32_t lumaOffset) {
  BrightenPlaneWide<Ops128>(run, lumaOffset);
}

void BlendInteriorLinesSse2(const PlaneRun& run, int32_t lumaOffset) {
  BlendInteriorLinesWide<Ops128>(run, lumaOffset);
}

}  // namespace idsp
