// A decoded source frame laid out the way the library takes it: the planes
// of its source (idsp::SourceDescriptor), each line with its own bytes. The
// luma pitch is even, so that a 4:2:0 frame's chroma planes of
// (width + 1) / 2 x (height + 1) / 2 samples lie at half that pitch, as the
// library's one-pitch call takes them; every other plane's pitch is its line.
#ifndef IDSP_TOOLS_FRAME_H
#define IDSP_TOOLS_FRAME_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "core/sources.h"

namespace idsp_tool {

class Frame {
 public:
  // A planar 4:2:0 frame (I420).
  void Resize(int width, int height) { Resize(idsp::kI420Source, width, height); }
  void Resize(const idsp::SourceDescriptor& source, int width, int height);

  const idsp::SourceDescriptor& source() const { return *source_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The planes the source has (1 to 3), each rowBytes(plane) bytes a line
  // and rows(plane) lines.
  int planeCount() const { return source_->planeCount; }
  int32_t rowBytes(int plane) const { return planes_[plane].rowBytes; }
  int rows(int plane) const { return planes_[plane].rows; }
  int32_t planePitch(int plane) const { return planes_[plane].pitch; }
  uint8_t* Line(int plane, int line) {
    return data_.data() + planes_[plane].offset + static_cast<size_t>(line) * planes_[plane].pitch;
  }
  const uint8_t* Line(int plane, int line) const { return const_cast<Frame*>(this)->Line(plane, line); }

  // Planar sources: the chroma planes.
  int chromaWidth() const { return planes_[1].rowBytes; }
  int chromaHeight() const { return planes_[1].rows; }
  int32_t pitch() const { return planes_[0].pitch; }
  int32_t chromaPitch() const { return planes_[1].pitch; }

  uint8_t* Y(int line = 0) { return Line(0, line); }
  uint8_t* U(int row = 0) { return Line(1, row); }
  uint8_t* V(int row = 0) { return Line(2, row); }
  const uint8_t* Y(int line = 0) const { return Line(0, line); }
  const uint8_t* U(int row = 0) const { return Line(1, row); }
  const uint8_t* V(int row = 0) const { return Line(2, row); }

 private:
  struct Plane {
    int32_t rowBytes = 0;
    int rows = 0;
    int32_t pitch = 0;
    size_t offset = 0;
  };

  const idsp::SourceDescriptor* source_ = &idsp::kI420Source;
  int width_ = 0;
  int height_ = 0;
  Plane planes_[3];
  std::vector<uint8_t> data_;
};

// Bytes of one frame of source in a file: its planes one after another, each
// line with its own bytes.
int64_t FrameBytes(const idsp::SourceDescriptor& source, int width, int height);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_FRAME_H
