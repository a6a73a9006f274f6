#include "planar/planar_copy.h"

namespace idsp {

namespace {

// A plane copied onto itself (the image API's in-place copy, or rows the
// load step wrote straight into the destination) already holds its bytes.
bool IsInPlace(const PlaneRun& run) { return run.dst == run.src && run.dstPitch == run.srcPitch; }

}  // namespace

void CopyPlanarFrame(const PlaneKernels& frameKernels, const Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return;
  const PlaneKernels& kernels = KernelsForFrame(frameKernels, frame);
  const int32_t chromaWidth = frame.width >> 1;
  const int32_t chromaHeight = frame.height >> 1;
  const PlaneRun luma{frame.luma.data, frame.luma.pitch, frame.y.data,
                      frame.y.pitch,   frame.width,      frame.height};
  if (frame.lumaOffset != 0 || !IsInPlace(luma)) CopyBrightened(kernels, luma, frame.lumaOffset);
  const PlaneRun chroma[] = {{frame.uDestination.data, frame.uDestination.pitch, frame.u.data,
                              frame.u.pitch, chromaWidth, chromaHeight},
                             {frame.vDestination.data, frame.vDestination.pitch, frame.v.data,
                              frame.v.pitch, chromaWidth, chromaHeight}};
  for (const PlaneRun& plane : chroma) {
    if (!IsInPlace(plane)) kernels.copy(Joined(plane));
  }
  Finish(kernels);
}

}  // namespace idsp
