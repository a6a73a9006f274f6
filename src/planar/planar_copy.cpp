#include "planar/planar_copy.h"

namespace idsp {

void CopyPlanarFrame(const PlaneKernels& frameKernels, const Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return;
  const PlaneKernels& kernels = KernelsForFrame(frameKernels, frame);
  const int32_t chromaWidth = frame.width >> 1;
  const int32_t chromaHeight = frame.height >> 1;
  CopyBrightened(
      kernels,
      {frame.luma.data, frame.luma.pitch, frame.y.data, frame.y.pitch, frame.width, frame.height},
      frame.lumaOffset);
  kernels.copy(Joined({frame.uDestination.data, frame.uDestination.pitch, frame.u.data,
                       frame.u.pitch, chromaWidth, chromaHeight}));
  kernels.copy(Joined({frame.vDestination.data, frame.vDestination.pitch, frame.v.data,
                       frame.v.pitch, chromaWidth, chromaHeight}));
  Finish(kernels);
}

}  // namespace idsp
