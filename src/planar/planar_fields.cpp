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

// Frames of more output bytes than this are read ahead (FieldRun), up to the
// streamed ones: at 1920x1080 the hints took 0.88-0.95x the time in the
// cache, level out of it; at 720x576, whose source fits a core's own cache,
// 1.05-1.09x in it, and at 3840x2160, streamed, 1.04-1.17x out of it.
constexpr int64_t kReadAheadFrameBytes = int64_t{1} << 20;

bool ReadsAhead(const Frame& frame) {
  const int64_t outputBytes = int64_t{frame.width} * frame.height * 3 / 2;
  return outputBytes > kReadAheadFrameBytes && !StreamsPastCache(outputBytes);
}

void SeparateFields(const PlaneKernels& kernels, const FieldPlane& plane, int32_t lumaOffset,
                    bool readAhead) {
  if (plane.fieldLines <= 0) return;
  kernels.separateFields({plane.out.data, plane.out.pitch, plane.fieldLines * plane.out.pitch,
                          plane.in.data, plane.in.pitch, plane.width, plane.fieldLines, readAhead},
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
  const bool readAhead = ReadsAhead(frame);
  SeparateFields(kernels, {frame.luma, frame.y, frame.width, frame.height >> 1}, frame.lumaOffset,
                 readAhead);
  SeparateFields(kernels, {frame.uDestination, frame.u, chromaWidth, chromaFieldLines}, 0,
                 readAhead);
  SeparateFields(kernels, {frame.vDestination, frame.v, chromaWidth, chromaFieldLines}, 0,
                 readAhead);
  Finish(kernels);
}

}  // namespace idsp
