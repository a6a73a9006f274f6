#include "planar/planar_deint.h"

namespace idsp {

// Line 0 copied, lines 1 to H - 2 blended, line H - 1 copied, for a plane of
// H lines. The copies and the blends cover disjoint lines, so each line is
// written exactly once.
void DeinterlacePlane(const PlaneKernels& kernels, const PlaneRun& plane, int32_t lumaOffset) {
  if (plane.width <= 0 || plane.lines <= 0) return;
  const auto line = [&plane](int32_t index, int32_t lines) {
    return PlaneRun{plane.dst + plane.dstPitch * index,
                    plane.dstPitch,
                    plane.src + plane.srcPitch * index,
                    plane.srcPitch,
                    plane.width,
                    lines};
  };
  CopyBrightened(kernels, line(0, 1), lumaOffset);
  if (plane.lines >= 3) kernels.blendInterior(line(1, plane.lines - 2), lumaOffset);
  if (plane.lines >= 2) CopyBrightened(kernels, line(plane.lines - 1, 1), lumaOffset);
}

}  // namespace idsp

CYv12DeintConverter::CYv12DeintConverter() { classId = idsp::kClassYv12Deint; }

int32_t CYv12DeintConverter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                     const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                     int32_t width, int32_t height, const ProcParams* params) {
  constexpr idsp::OutputLayout kLayout{idsp::DestinationLayout::kPlanarDeinterlaced, true, 1};
  FilterPlanes(idsp::DescribeFrame(kLayout, dst, dstStride, srcY, srcU, srcV, srcStride, width,
                                   height, params));
  return 0;
}

int32_t CYv12DeintConverter::ConvertImage(const idsp::Frame& frame) {
  FilterPlanes(frame);
  return 0;
}

// The plane driver: luma with the caller's brightness, then the two chroma
// planes (V first, U last) without it.
void CYv12DeintConverter::FilterPlanes(const idsp::Frame& frame) {
  const auto filter = [this](const idsp::DestinationPlane& out, const idsp::SourcePlane& in,
                             int32_t planeWidth, int32_t planeHeight,
                             const ProcParams* planeParams) {
    FilterPlane(out.data, static_cast<int32_t>(out.pitch), in.data, static_cast<int32_t>(in.pitch),
                planeWidth, planeHeight, planeParams);
  };
  const ProcParams lumaParams{frame.lumaOffset, frame.interlaced ? 1 : 0};
  filter(frame.luma, frame.y, frame.width, frame.height, &lumaParams);
  const ProcParams chromaParams{};
  filter(frame.vDestination, frame.v, frame.width >> 1, frame.height >> 1, &chromaParams);
  filter(frame.uDestination, frame.u, frame.width >> 1, frame.height >> 1, &chromaParams);
}

int32_t CYv12DeintConverter::FilterPlane(uint8_t* dstPlane, int32_t dstPlaneStride,
                                         const uint8_t* srcPlane, int32_t srcPlaneStride,
                                         int32_t planeWidth, int32_t planeHeight,
                                         const ProcParams* params) {
  return FilterPlaneWith(idsp::kScalarPlaneKernels, dstPlane, dstPlaneStride, srcPlane,
                         srcPlaneStride, planeWidth, planeHeight, params);
}

int32_t CYv12DeintConverter::FilterPlaneWith(const idsp::PlaneKernels& kernels, uint8_t* dstPlane,
                                             int32_t dstPlaneStride, const uint8_t* srcPlane,
                                             int32_t srcPlaneStride, int32_t planeWidth,
                                             int32_t planeHeight, const ProcParams* params) {
  idsp::DeinterlacePlane(
      kernels, {dstPlane, dstPlaneStride, srcPlane, srcPlaneStride, planeWidth, planeHeight},
      params->lumaOffset);
  return 0;
}
