// Plane kernels shared by the planar converters: copy and brighten a run of
// lines. Pitches are signed byte distances between successive lines.
#ifndef IDSP_PLANAR_PLANAR_ROWS_H
#define IDSP_PLANAR_PLANAR_ROWS_H

#include <stddef.h>
#include <stdint.h>

namespace idsp {

struct PlaneRun {
  uint8_t* dst;
  ptrdiff_t dstPitch;
  const uint8_t* src;
  ptrdiff_t srcPitch;
  int32_t width;  // bytes per line
  int32_t lines;
};

// Scalar: exactly width bytes per line, a block copy or clamp(x + offset).
void CopyPlane(const PlaneRun& run);
void BrightenPlane(const PlaneRun& run, int32_t lumaOffset);

// MMX: whole 8-byte blocks, the last partial block of a line staged through a
// local block so that no byte past width is read or written.
void CopyPlaneMmx(const PlaneRun& run);
void BrightenPlaneMmx(const PlaneRun& run, int32_t lumaOffset);

// SSE2 and AVX2: the MMX arithmetic on 16- and 32-byte blocks, the last
// partial block staged the same way.
void BrightenPlaneSse2(const PlaneRun& run, int32_t lumaOffset);
void BrightenPlaneAvx2(const PlaneRun& run, int32_t lumaOffset);

// The copy and brighten kernels of one instruction set.
struct PlaneKernels {
  void (*copy)(const PlaneRun& run);
  void (*brighten)(const PlaneRun& run, int32_t lumaOffset);
};

inline constexpr PlaneKernels kScalarPlaneKernels{&CopyPlane, &BrightenPlane};
inline constexpr PlaneKernels kMmxPlaneKernels{&CopyPlaneMmx, &BrightenPlaneMmx};
// The wide sets copy with the C library's memcpy, which is as fast as it gets.
inline constexpr PlaneKernels kSse2PlaneKernels{&CopyPlane, &BrightenPlaneSse2};
inline constexpr PlaneKernels kAvx2PlaneKernels{&CopyPlane, &BrightenPlaneAvx2};

// Lines brightened by lumaOffset: a plain copy when it is 0.
inline void CopyBrightened(const PlaneKernels& kernels, const PlaneRun& run,
                           int32_t lumaOffset) {
  if (lumaOffset == 0) {
    kernels.copy(run);
  } else {
    kernels.brighten(run, lumaOffset);
  }
}

}  // namespace idsp

#endif  // IDSP_PLANAR_PLANAR_ROWS_H
