#include "planar/planar_deint.h"

#include <utility>

#include "source/source_load.h"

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

namespace {

// The deinterlaced rows of finer chroma go through a block of the stack:
// bands of up to kBandLines source lines of kBandColumns samples (even, so
// that a 4:4:4 band holds whole column pairs).
constexpr int32_t kBandColumns = 1024;
constexpr int32_t kBandLines = 16;
// The 4:2:0 rows of a band: a band reads one line above and one below the
// pairs of lines they cover.
constexpr int32_t kBandRows = (kBandLines - 2) / 2;

int32_t Smaller(int32_t a, int32_t b) { return a < b ? a : b; }

// A 4:2:2 or 4:4:4 chroma plane of a width x height frame deinterlaced at
// its own resolution by filter, then cut to the (width / 2) x (height / 2)
// samples of 4:2:0 that the converter writes, row r from the deinterlaced
// rows 2r and 2r + 1. The filter runs on bands of the plane's lines: a band
// from one line above its first needed line to one below its last (within
// the plane) copies its own first and last lines, which it needs only where
// they are the plane's first and last, and blends the others from the
// neighbours the plane gives them, so each needed line is the plane's.
// filter(out, in, planeWidth, planeHeight, params) is a FilterPlane.
template <class PlaneFilter>
void DeinterlaceFinerChroma(PlaneFilter filter, const SourceLoadKernels& cut,
                            const DestinationPlane& out, const SourcePlane& in,
                            ChromaSiting siting, int32_t width, int32_t height) {
  const bool full = siting == ChromaSiting::k444;
  const int32_t outRows = height >> 1;
  const int32_t columns = full ? 2 * (width >> 1) : width >> 1;
  alignas(64) uint8_t band[kBandLines * kBandColumns];
  const ProcParams chromaParams{};
  for (int32_t left = 0; left < columns; left += kBandColumns) {
    const int32_t bandColumns = Smaller(kBandColumns, columns - left);
    for (int32_t top = 0; top < outRows; top += kBandRows) {
      const int32_t rows = Smaller(kBandRows, outRows - top);
      const int32_t first = top > 0 ? 2 * top - 1 : 0;
      const int32_t last = Smaller(2 * (top + rows), height - 1);
      filter(DestinationPlane{band, kBandColumns}, SourcePlane{LineOf(in, first) + left, in.pitch},
             bandColumns, last - first + 1, &chromaParams);
      for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* upper = band + (2 * (top + row) - first) * kBandColumns;
        uint8_t* target = LineOf(out, top + row) + (full ? left / 2 : left);
        if (full) {
          cut.averageQuads(upper, upper + kBandColumns, target, bandColumns);
        } else {
          cut.averageRows(upper, upper + kBandColumns, target, bandColumns);
        }
      }
    }
  }
}

// The frame through filter: luma with the caller's brightness, then the two
// chroma planes (V first, U last) without it, 4:2:0 chroma as it stands and
// finer chroma cut by cut.
template <class PlaneFilter>
void DeinterlaceFrame(PlaneFilter filter, const SourceLoadKernels& cut, const Frame& frame) {
  const ProcParams lumaParams{frame.lumaOffset, frame.interlaced ? 1 : 0};
  filter(frame.luma, frame.y, frame.width, frame.height, &lumaParams);
  const ProcParams chromaParams{};
  for (const auto& [out, in] : {std::make_pair(frame.vDestination, frame.v),
                                std::make_pair(frame.uDestination, frame.u)}) {
    if (frame.siting == ChromaSiting::k420) {
      filter(out, in, frame.width >> 1, frame.height >> 1, &chromaParams);
    } else {
      DeinterlaceFinerChroma(filter, cut, out, in, frame.siting, frame.width, frame.height);
    }
  }
}

}  // namespace
}  // namespace idsp

CYv12DeintConverter::CYv12DeintConverter() { classId = idsp::kClassYv12Deint; }

int32_t CYv12DeintConverter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                     const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                     int32_t width, int32_t height, const ProcParams* params) {
  constexpr idsp::OutputLayout kLayout{idsp::DestinationLayout::kPlanarDeinterlaced, true, 1};
  // Through the FilterPlane slot; the frame is 4:2:0, so nothing is cut.
  const auto filter = [this](const idsp::DestinationPlane& out, const idsp::SourcePlane& in,
                             int32_t planeWidth, int32_t planeHeight,
                             const ProcParams* planeParams) {
    FilterPlane(out.data, static_cast<int32_t>(out.pitch), in.data,
                static_cast<int32_t>(in.pitch), planeWidth, planeHeight, planeParams);
  };
  idsp::DeinterlaceFrame(filter, idsp::kScalarSourceLoad,
                         idsp::DescribeFrame(kLayout, dst, dstStride, srcY, srcU, srcV, srcStride,
                                             width, height, params));
  return 0;
}

int32_t CYv12DeintConverter::ConvertImage(const idsp::Frame& frame) {
  return ConvertImageWith(idsp::kScalarPlaneKernels, frame);
}

int32_t CYv12DeintConverter::ConvertImageWith(const idsp::PlaneKernels& kernels,
                                              const idsp::Frame& frame) {
  const auto filter = [&kernels](const idsp::DestinationPlane& out, const idsp::SourcePlane& in,
                                 int32_t planeWidth, int32_t planeHeight,
                                 const ProcParams* planeParams) {
    FilterPlaneWith(kernels, out.data, static_cast<int32_t>(out.pitch), in.data,
                    static_cast<int32_t>(in.pitch), planeWidth, planeHeight, planeParams);
  };
  idsp::DeinterlaceFrame(filter, *kernels.chromaCut, frame);
  return 0;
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
