#include "planar/planar_kernels.h"
#include "simd/ops_64.h"
#include "source/source_load.h"

namespace idsp {
namespace {

// Each kernel empties the MMX state when it is done.
using Mmx = Kernels<simd::Ops64>;

void CopyMmx(const PlaneRun& run) {
  Mmx::RunPlane<CopyBlock>(run, 0);
  simd::Ops64::Finish();
}

void BrightenMmx(const PlaneRun& run, int32_t lumaOffset) {
  Mmx::Brighten(run, lumaOffset);
  simd::Ops64::Finish();
}

void BlendInteriorMmx(const PlaneRun& run, int32_t lumaOffset) {
  Mmx::BlendInterior(run, lumaOffset);
  simd::Ops64::Finish();
}

void SeparateFieldsMmx(const FieldRun& run, int32_t lumaOffset) {
  Mmx::SeparateFields(run, lumaOffset);
  simd::Ops64::Finish();
}

}  // namespace

// No MMX kernels of the load step: the chroma cut is the scalar one.
const PlaneKernels kMmxPlaneKernels{&CopyMmx,          &BrightenMmx, &BlendInteriorMmx,
                                    &SeparateFieldsMmx, nullptr,      nullptr,
                                    &kScalarSourceLoad};

}  // namespace idsp
