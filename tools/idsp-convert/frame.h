// A decoded 4:2:0 source frame laid out the way the library takes it: one
// even luma pitch, chroma planes of (width + 1) / 2 x (height + 1) / 2 samples
// at half that pitch.
#ifndef IDSP_TOOLS_FRAME_H
#define IDSP_TOOLS_FRAME_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace idsp_tool {

class Frame {
 public:
  void Resize(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  int chromaWidth() const { return (width_ + 1) / 2; }
  int chromaHeight() const { return (height_ + 1) / 2; }
  int32_t pitch() const { return pitch_; }
  int32_t chromaPitch() const { return pitch_ >> 1; }

  uint8_t* Y(int line = 0) { return data_.data() + static_cast<size_t>(line) * pitch_; }
  uint8_t* U(int row = 0) { return data_.data() + uOffset_ + static_cast<size_t>(row) * chromaPitch(); }
  uint8_t* V(int row = 0) { return data_.data() + vOffset_ + static_cast<size_t>(row) * chromaPitch(); }
  const uint8_t* Y(int line = 0) const { return const_cast<Frame*>(this)->Y(line); }
  const uint8_t* U(int row = 0) const { return const_cast<Frame*>(this)->U(row); }
  const uint8_t* V(int row = 0) const { return const_cast<Frame*>(this)->V(row); }

 private:
  int width_ = 0;
  int height_ = 0;
  int32_t pitch_ = 0;
  size_t uOffset_ = 0;
  size_t vOffset_ = 0;
  std::vector<uint8_t> data_;
};

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_FRAME_H
