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

};

void SeparateFields(const PlaneKernels& kernels, const FieldPlane& plane, int32_t lumaOffset) {
  if (plane.fieldLines <= 0) return;
  kernels.separateFields({plane.out.data, plane.out.pitch, plane.fieldLines * plane.out.pitch,
                          plane.in.data, plane.in.pitch, plane.width, plane.fieldLines},
                         lumaOffset);
}

}  // namespace

// A luma field pair needs 2 lines and a chroma one 2 chroma rows, so luma is
// written from a height of 2 and chroma from 4; a negative height writes
// nothing.
void SeparatePlanarFields(const PlaneKernels& frameKernels, const Frame& frame) {
  if (frame.width <= 0 || frame.height < 2) return;
  const PlaneKernels& kernels = KernelsForFrame(frameKernels, frame);
  const int32_t chromaWidth = frame.width >> 1;
  const int32_t chromaFieldLines = frame.height >> 2;
  SeparateFields(kernels, {frame.luma, frame.y, frame.width, frame.height >> 1}, frame.lumaOffset);
  SeparateFields(kernels, {frame.uDestination, frame.u, chromaWidth, chromaFieldLines}, 0);
  SeparateFields(kernels, {frame.vDestination, frame.v, chromaWidth, chromaFieldLines}, 0);
  Finish(kernels);
}

}  // namespace idsp
