#include "planar/planar_deint.h"

#include "planar/planar_deint_rows.h"
#include "planar/planar_layout.h"

namespace {

using PlaneFilter = void (*)(const idsp::PlaneRun& plane, int32_t lumaOffset);

int32_t FilterPlaneWith(PlaneFilter filter, uint8_t* dstPlane, int32_t dstPlaneStride,
                        const uint8_t* srcPlane, int32_t srcPlaneStride, int32_t planeWidth,
                        int32_t planeHeight, const ProcParams* params) {
  filter({dstPlane, dstPlaneStride, srcPlane, srcPlaneStride, planeWidth, planeHeight},
         params->lumaOffset);
  return 0;
}

}  // namespace

CYv12DeintConverter::CYv12DeintConverter() { classId = idsp::kClassYv12Deint; }

// The plane driver: luma with the caller's brightness, then the two chroma
// planes (V first, U last) without it.
int32_t CYv12DeintConverter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                     const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                     int32_t width, int32_t height, const ProcParams* params) {
  const idsp::PlanarDestination out = idsp::DeintLayout(dst, dstStride, height);
  const int32_t chromaPitch = dstStride >> 1;
  const int32_t chromaStride = srcStride >> 1;
  FilterPlane(out.luma, dstStride, srcY, srcStride, width, height, params);
  const ProcParams chromaParams{};
  FilterPlane(out.firstChroma, chromaPitch, srcV, chromaStride, width >> 1, height >> 1,
              &chromaParams);
  FilterPlane(out.secondChroma, chromaPitch, srcU, chromaStride, width >> 1, height >> 1,
              &chromaParams);
  return 0;
}

int32_t CYv12DeintConverter::FilterPlane(uint8_t* dstPlane, int32_t dstPlaneStride,
                                         const uint8_t* srcPlane, int32_t srcPlaneStride,
                                         int32_t planeWidth, int32_t planeHeight,
                                         const ProcParams* params) {
  return FilterPlaneWith(&idsp::DeinterlacePlane, dstPlane, dstPlaneStride, srcPlane, srcPlaneStride,
                         planeWidth, planeHeight, params);
}

CYv12DeintConverterMmx::CYv12DeintConverterMmx() { classId = idsp::kClassYv12Deint; }

int32_t CYv12DeintConverterMmx::FilterPlane(uint8_t* dstPlane, int32_t dstPlaneStride,
                                            const uint8_t* srcPlane, int32_t srcPlaneStride,
                                            int32_t planeWidth, int32_t planeHeight,
                                            const ProcParams* params) {
  return FilterPlaneWith(&idsp::DeinterlacePlaneMmx, dstPlane, dstPlaneStride, srcPlane, srcPlaneStride,
                         planeWidth, planeHeight, params);
}

CIyuvDeintConverter::CIyuvDeintConverter() { classId = idsp::kClassIyuvDeint; }

int32_t CIyuvDeintConverter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                     const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                     int32_t width, int32_t height, const ProcParams* params) {
  return CYv12DeintConverter::Process(dst, dstStride, srcY, srcV, srcU, srcStride, width, height,
                                      params);
}

CIyuvDeintConverterMmx::CIyuvDeintConverterMmx() { classId = idsp::kClassIyuvDeint; }

int32_t CIyuvDeintConverterMmx::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                        const uint8_t* srcU, const uint8_t* srcV,
                                        int32_t srcStride, int32_t width, int32_t height,
                                        const ProcParams* params) {
  return CYv12DeintConverter::Process(dst, dstStride, srcY, srcV, srcU, srcStride, width, height,
                                      params);
}

int32_t CIyuvDeintConverterMmx::FilterPlane(uint8_t* dstPlane, int32_t dstPlaneStride,
                                            const uint8_t* srcPlane, int32_t srcPlaneStride,
                                            int32_t planeWidth, int32_t planeHeight,
                                            const ProcParams* params) {
  return FilterPlaneWith(&idsp::DeinterlacePlaneMmx, dstPlane, dstPlaneStride, srcPlane, srcPlaneStride,
                         planeWidth, planeHeight, params);
}
