#include "planar/planar_fields.h"

namespace idsp {
namespace {

// One plane's two fields: its even lines, one after the other, then its odd
// lines. With an odd line count the last line is dropped and the destination
// line that would hold it is left as it is.
struct FieldPlane {
  DestinationPlane out;
  SourcePlane in;
  int32_t width;
  int32_t fieldLines;

  PlaneRun TopField() const {
    return {out.data, out.pitch, in.data, 2 * in.pitch, width, fieldLines};
  }
  PlaneRun BottomField() const {
    return {LineOf(out, fieldLines), out.pitch, LineOf(in, 1), 2 * in.pitch, width, fieldLines};
  }
};

void CopyFields(const PlaneKernels& kernels, const FieldPlane& plane) {
  kernels.copy(plane.TopField());
  kernels.copy(plane.BottomField());
}

}  // namespace

// A luma field pair needs 2 lines and a chroma one 2 chroma rows, so luma is
// written from a height of 2 and chroma from 4; a negative height writes
// nothing.
void SeparatePlanarFields(const PlaneKernels& kernels, const Frame& frame) {
  if (frame.width <= 0 || frame.height < 2) return;
  const int32_t chromaWidth = frame.width >> 1;
  const int32_t chromaFieldLines = frame.height >> 2;
  const FieldPlane luma{frame.luma, frame.y, frame.width, frame.height >> 1};
  CopyBrightened(kernels, luma.TopField(), frame.lumaOffset);
  CopyBrightened(kernels, luma.BottomField(), frame.lumaOffset);
  CopyFields(kernels, {frame.uDestination, frame.u, chromaWidth, chromaFieldLines});
  CopyFields(kernels, {frame.vDestination, frame.v, chromaWidth, chromaFieldLines});
}

}  // namespace idsp
