// Reference models and destination extents of the RGB converters, written
// straight from the colour formulas, independent of the library's code. Which
// byte or bit field of a pixel holds which channel is read from the output's
// pixel layout (idsp::RgbLayout, data); the packing is the kit's own.
#ifndef IDSP_TESTS_REFERENCE_RGB_H
#define IDSP_TESTS_REFERENCE_RGB_H

#include <stdint.h>

#include "core/formats.h"
#include "frames.h"
#include "model_samples.h"

namespace idsp_test {

// The scalar converters round each channel half up and leave a layout's free
// bytes (idsp::Fill::kFree) as they were; the SIMD ones floor and write 0
// there. Every class writes 255 in an opaque layout's alpha byte.
enum class RgbArithmetic { kRounded, kFloored };

struct RgbPixel {
  int32_t red;
  int32_t green;
  int32_t blue;
};

// One pixel from luma y and chroma (u, v), with the whole brightness offset.
RgbPixel ModelRgbPixel(int32_t y, int32_t u, int32_t v, int32_t lumaOffset,
                       RgbArithmetic arithmetic);

// The bytes of a pixel in memory, size of them; a byte the converter leaves
// as it was (a free byte of the scalar classes) is not written.
struct PixelBytes {
  uint8_t value[4];
  bool written[4];
  int32_t size;
};
PixelBytes ModelPixelBytes(const RgbPixel& pixel, const idsp::RgbLayout& layout,
                           RgbArithmetic arithmetic);

// Stores the written bytes of a pixel at out.
void StoreModelPixel(const PixelBytes& bytes, uint8_t* out);

// The chroma row that serves an output line: row line / 2, or with
// field-wise (interlaced) chroma the rows of the line's own field, the last
// row of the field serving the lines that run past the planes.
int32_t ModelChromaRow(int32_t line, int32_t height, bool interlaced);

// The samples of a 4:2:0 source frame.
ModelSamples SamplesOf(const SourceFrame& source);

// The whole frame: width pixels of each of height lines, dstStride pixels
// apart (upward when negative).
void ModelRgbFrame(uint8_t* dst, const FrameCase& frame, const SourceFrame& source,
                   const idsp::RgbLayout& layout, RgbArithmetic arithmetic);
void ModelRgbFrame(uint8_t* dst, const FrameCase& frame, const ModelSamples& source,
                   const idsp::RgbLayout& layout, RgbArithmetic arithmetic);

// Exactly the frame's lines: width pixels each; for a negative dstStride the
// first line is the last one in memory.
DestinationExtent RgbExtent(const FrameCase& frame, int32_t bytesPerPixel);

}  // namespace idsp_test

#endif  // IDSP_TESTS_REFERENCE_RGB_H
