#include "frame.h"

#include "image/whole_frame.h"

namespace idsp_tool {

void Frame::Resize(const idsp::SourceDescriptor& source, int width, int height) {
  if (&source == source_ && width == width_ && height == height_ && !data_.empty()) return;
  source_ = &source;
  width_ = width;
  height_ = height;
  size_t bytes = 0;
  for (int plane = 0; plane < 3; ++plane) {
    Plane& layout = planes_[plane];
    layout = Plane{};
    if (plane >= source.planeCount) continue;
    const idsp::PlaneShape shape = idsp::SourcePlaneShape(source, plane, width, height);
    layout.rowBytes = shape.rowBytes;
    layout.rows = shape.rows;
    // An even luma pitch, so that the chroma pitch of 4:2:0 (pitch >> 1)
    // holds a chroma row of an odd width. At even widths the planes are as a
    // file holds them, so that a reader can read each with one call.
    layout.pitch = plane == 0 && source.planeCount > 1 ? (shape.rowBytes + 1) & ~1 : shape.rowBytes;
    layout.offset = bytes;
    bytes += static_cast<size_t>(layout.pitch) * layout.rows;
  }
  data_.assign(bytes, 0);
}

int64_t FrameBytes(const idsp::SourceDescriptor& source, int width, int height) {
  int64_t bytes = 0;
  for (int plane = 0; plane < source.planeCount; ++plane) {
    const idsp::PlaneShape shape = idsp::SourcePlaneShape(source, plane, width, height);
    bytes += int64_t{shape.rowBytes} * shape.rows;
  }
  return bytes;
}

}  // namespace idsp_tool
