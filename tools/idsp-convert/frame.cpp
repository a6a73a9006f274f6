#include "frame.h"

namespace idsp_tool {

void Frame::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // An even pitch, so that the chroma pitch (pitch >> 1) holds a chroma row of
  // an odd width. At even widths the planes are as a file holds them, so
  // that a reader can read each with one call.
  pitch_ = (width + 1) & ~1;
  const size_t lumaBytes = static_cast<size_t>(pitch_) * height;
  const size_t chromaBytes = static_cast<size_t>(chromaPitch()) * chromaHeight();
  uOffset_ = lumaBytes;
  vOffset_ = lumaBytes + chromaBytes;
  data_.assign(lumaBytes + 2 * chromaBytes, 0);
}

}  // namespace idsp_tool
