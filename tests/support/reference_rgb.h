// Reference models and destination extents of the RGB converters, written
// straight from the colour formulas, independent of the library's code.
#ifndef IDSP_TESTS_REFERENCE_RGB_H
#define IDSP_TESTS_REFERENCE_RGB_H

#include <stdint.h>

#include "frames.h"

namespace idsp_test {

enum class RgbLayout { k32, k24, k565, k555 };

// The scalar converters round each channel half up and leave the fourth byte
// of a 32-bit pixel as it was; the SIMD ones floor and write it as 0.
enum class RgbArithmetic { kRounded, kFloored };

struct RgbPixel {
  int32_t red;
  int32_t green;
  int32_t blue;
};

int32_t RgbBytesPerPixel(RgbLayout layout);

// One pixel from luma y and chroma (u, v), with the whole brightness offset.
RgbPixel ModelRgbPixel(int32_t y, int32_t u, int32_t v, int32_t lumaOffset,
                       RgbArithmetic arithmetic);

// The bytes of a pixel in memory; for a 32-bit pixel the fourth byte only
// when the arithmetic writes it (written counts the bytes set).
struct PixelBytes {
  uint8_t value[4];
  int32_t written;
};
PixelBytes ModelPixelBytes(const RgbPixel& pixel, RgbLayout layout, RgbArithmetic arithmetic);

// The chroma row that serves an output line: row line / 2, or with
// field-wise (interlaced) chroma the rows of the line's own field, the last
// row of the field serving the lines that run past the planes.
int32_t ModelChromaRow(int32_t line, int32_t height, bool interlaced);

// The whole frame: width pixels of each of height lines, dstStride pixels
// apart (upward when negative).
void ModelRgbFrame(uint8_t* dst, const FrameCase& frame, const SourceFrame& source,
                   RgbLayout layout, RgbArithmetic arithmetic);

template <RgbLayout kLayout, RgbArithmetic kArithmetic>
void ModelRgb(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  ModelRgbFrame(dst, frame, source, kLayout, kArithmetic);
}

// Exactly the frame's lines: width pixels each; for a negative dstStride the
// first line is the last one in memory.
DestinationExtent RgbExtent(const FrameCase& frame, int32_t bytesPerPixel);

template <int32_t kBytesPerPixel>
DestinationExtent RgbExtentOf(const FrameCase& frame) {
  return RgbExtent(frame, kBytesPerPixel);
}

}  // namespace idsp_test

#endif  // IDSP_TESTS_REFERENCE_RGB_H
