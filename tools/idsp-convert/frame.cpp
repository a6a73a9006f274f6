#include "frame.h"

namespace idsp_tool {

void Frame::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // A pitch rounded up to 32 is even (so the chroma pitch is pitch >> 1) and
  // leaves room for converters that work in whole blocks.
  pitch_ = (width + 31) & ~31;
  const size_t lumaBytes = static_cast<size_t>(pitch_) * height;
  const size_t chromaBytes = static_cast<size_t>(chromaPitch()) * chromaHeight();
  uOffset_ = lumaBytes;
  vOffset_ = lumaBytes + chromaBytes;
  data_.assign(lumaBytes + 2 * chromaBytes + pitch_, 0);
}

}  // namespace idsp_tool
