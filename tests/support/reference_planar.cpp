/*
 * Writes the expected bytes of a planar 4:2:0 copy: brightened luma at the destination pitch, then
 * two chroma planes at half of it, unbrightened and in the order the caller picks. The extent
 * function repeats the model's offset arithmetic, so the two have to change together.
 */
#include "reference_planar.h"

#include <algorithm>

#include "reference_common.h"

namespace idsp_test {

void ModelPlanarCopy(uint8_t* dst, const FrameCase& frame, const SourceFrame& source,
                     ChromaOrder order) {
  const int64_t pitch = frame.dstStride;
  const int64_t chromaPitch = frame.dstStride >> 1;
  const int64_t lumaBytes = pitch * frame.height;
  for (int32_t line = 0; line < frame.height; ++line) {
    for (int32_t x = 0; x < frame.width; ++x) {
      dst[line * pitch + x] = Bright(source.Y(x, line), frame.lumaOffset);
    }
  }
  uint8_t* first = dst + lumaBytes;
  // A quarter of the luma bytes, not chroma pitch times rows: pitch 6 and height 5 give 30 / 4 =
  // 7, while the two rows of pitch 3 take 6.
  uint8_t* second = first + lumaBytes / 4;
  for (int32_t row = 0; row < frame.height / 2; ++row) {
    for (int32_t x = 0; x < frame.width / 2; ++x) {
      const uint8_t u = source.U(x, row);
      const uint8_t v = source.V(x, row);
      first[row * chromaPitch + x] = order == ChromaOrder::kYv12 ? v : u;
      second[row * chromaPitch + x] = order == ChromaOrder::kYv12 ? u : v;
    }
  }
}

void ModelYv12Copy(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  ModelPlanarCopy(dst, frame, source, ChromaOrder::kYv12);
}

void ModelIyuvCopy(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  ModelPlanarCopy(dst, frame, source, ChromaOrder::kIyuv);
}

DestinationExtent PlanarCopyExtent(const FrameCase& frame) {
  const int64_t pitch = frame.dstStride;
  const int64_t lumaBytes = pitch * frame.height;
  const size_t luma = PlaneBytes(pitch, frame.height, frame.width);
  const size_t chroma = PlaneBytes(pitch >> 1, frame.height / 2, frame.width / 2);
  // A chroma size of 0 drops the plane offsets too, so the extent then ends with the luma.
  const size_t end = chroma == 0 ? luma : static_cast<size_t>(lumaBytes + lumaBytes / 4) + chroma;
  return DestinationExtent{std::max(luma, end), 0};
}

}  // namespace idsp_test
