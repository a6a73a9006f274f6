/*
 * Computes the expected RGB frame one pixel at a time. Each output line picks its chroma row once;
 * each pixel then goes through the colour formula in sixteenths, is packed into the layout's bytes
 * and stored, except for bytes marked as not written. The arithmetic mode acts in two places: the
 * final division of a channel and the treatment of free bytes.
 */
#include "reference_rgb.h"

#include "reference_common.h"

namespace idsp_test {
namespace {

// Division rounding toward minus infinity, for negative numerators too.
int64_t FloorDivide(int64_t numerator, int64_t denominator) {
  // C++ division truncates toward zero, so an inexact negative quotient comes out one too high: -7
  // / 2 gives -3 and is lowered to -4.
  const int64_t quotient = numerator / denominator;
  return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1
                                                                                : quotient;
}

// A chroma term in sixteenths: floor((c - 128) * coefficient / 256).
int64_t Term(int32_t chroma, int64_t coefficient) {
  // Each term is floored on its own before the terms are summed, and merging the divisions would
  // change results: chroma 127 with 5743 gives -5743 / 256, floored to -23.
  return FloorDivide((chroma - 128) * coefficient, 256);
}

int32_t Channel(int64_t sixteenths, RgbArithmetic arithmetic) {
  // 24 sixteenths become (24 + 8) / 16 = 2 when rounded and 1 when floored. The clamp comes last,
  // so sums beyond a byte saturate.
  const int64_t half = arithmetic == RgbArithmetic::kRounded ? 8 : 0;
  return static_cast<int32_t>(Clamp(FloorDivide(sixteenths + half, 16), 0, 255));
}

uint8_t ChannelValue(const RgbPixel& pixel, idsp::Channel channel) {
  const int32_t value = channel == idsp::Channel::kBlue    ? pixel.blue
                        : channel == idsp::Channel::kGreen ? pixel.green
                                                           : pixel.red;
  return static_cast<uint8_t>(value);
}

// The top field.bits bits of an 8-bit channel, at bit field.shift of a word.
uint32_t WordField(int32_t value, const idsp::WordField& field) {
  // The low bits are dropped without rounding: 255 in a field of 5 bits at shift 11 gives 31 << 11
  // = 63488. A field may have at most 8 bits, or the right shift would be negative.
  return (static_cast<uint32_t>(value) >> (8 - field.bits)) << field.shift;
}

}  // namespace

RgbPixel ModelRgbPixel(int32_t y, int32_t u, int32_t v, int32_t lumaOffset,
                       RgbArithmetic arithmetic) {
  // Luma is brightened and clamped to a byte before chroma joins it, so y = 250 with offset 20
  // enters as 255 * 16 = 4080.
  const int64_t luma = Bright(y, lumaOffset) * int64_t{16};
  return RgbPixel{Channel(luma + Term(v, 5743), arithmetic),
                  Channel(luma + Term(u, -1409) + Term(v, -2924), arithmetic),
                  Channel(luma + Term(u, 7258), arithmetic)};
}

PixelBytes ModelPixelBytes(const RgbPixel& pixel, const idsp::RgbLayout& layout,
                           RgbArithmetic arithmetic) {
  PixelBytes bytes{};
  bytes.size = layout.bytesPerPixel;
  if (layout.packedWord) {
    const uint32_t word = WordField(pixel.blue, layout.blue) |
                          WordField(pixel.green, layout.green) | WordField(pixel.red, layout.red);
    for (int32_t i = 0; i < layout.bytesPerPixel; ++i) {
      // The word is stored lowest byte first, whatever the byte order of the machine running the
      // model.
      bytes.value[i] = static_cast<uint8_t>(word >> (8 * i));
      bytes.written[i] = true;
    }
    return bytes;
  }
  for (int32_t i = 0; i < layout.bytesPerPixel; ++i) {
    const idsp::Channel channel = layout.bytes[i];
    const bool alpha = channel == idsp::Channel::kFill && layout.fill == idsp::Fill::kOpaque;
    bytes.value[i] = channel != idsp::Channel::kFill ? ChannelValue(pixel, channel)
                                                     : (alpha ? 255 : 0);
    // Only a fill byte of a free layout under rounded arithmetic stays unwritten; its value is 0,
    // but StoreModelPixel passes over it.
    bytes.written[i] = channel != idsp::Channel::kFill || layout.fill != idsp::Fill::kFree ||
                       arithmetic == RgbArithmetic::kFloored;
  }
  return bytes;
}

void StoreModelPixel(const PixelBytes& bytes, uint8_t* out) {
  for (int32_t i = 0; i < bytes.size; ++i) {
    if (bytes.written[i]) out[i] = bytes.value[i];
  }
}

int32_t ModelChromaRow(int32_t line, int32_t height, bool interlaced) {
  if (!interlaced) return line / 2;
  const int32_t rows = (height + 1) / 2;
  const int32_t field = line % 2;
  const int32_t lineInField = line / 2;
  int32_t row = 2 * (lineInField / 2) + field;
  while (row >= rows && row >= 2) row -= 2;
  return row < rows ? row : 0;
}

int32_t ModelSamples::RowOf(int32_t line, bool interlaced) const {
  // Other sitings have a chroma row for each line, so the interlaced flag has no effect on them.
  return siting == idsp::ChromaSiting::k420 ? ModelChromaRow(line, height, interlaced) : line;
}

ModelSamples SamplesOf(const SourceFrame& source) {
  return ModelSamples{source.width(), source.height(), idsp::ChromaSiting::k420,
                      source.y(),     source.stride(), source.u(),
                      source.v(),     source.chromaStride()};
}

void ModelRgbFrame(uint8_t* dst, const FrameCase& frame, const SourceFrame& source,
                   const idsp::RgbLayout& layout, RgbArithmetic arithmetic) {
  ModelRgbFrame(dst, frame, SamplesOf(source), layout, arithmetic);
}

void ModelRgbFrame(uint8_t* dst, const FrameCase& frame, const ModelSamples& source,
                   const idsp::RgbLayout& layout, RgbArithmetic arithmetic) {
  const int64_t bytesPerPixel = layout.bytesPerPixel;
  for (int32_t line = 0; line < frame.height; ++line) {
    const int32_t row = source.RowOf(line, frame.interlaced != 0);
    // The stride counts pixels, not bytes. When it is negative, dst is still the top line and
    // later lines lie below it in memory.
    uint8_t* out = dst + line * int64_t{frame.dstStride} * bytesPerPixel;
    for (int32_t x = 0; x < frame.width; ++x) {
      const int32_t column = source.ColumnOf(x);
      const RgbPixel pixel = ModelRgbPixel(source.Y(x, line), source.U(column, row),
                                           source.V(column, row), frame.lumaOffset, arithmetic);
      StoreModelPixel(ModelPixelBytes(pixel, layout, arithmetic), out + x * bytesPerPixel);
    }
  }
}

DestinationExtent RgbExtent(const FrameCase& frame, int32_t bytesPerPixel) {
  const int64_t pitch = int64_t{frame.dstStride} * bytesPerPixel;
  const int64_t upward = pitch < 0 ? -pitch : pitch;
  const size_t size = PlaneBytes(upward, frame.height, frame.width * bytesPerPixel);
  const ptrdiff_t origin = pitch < 0 && size > 0 ? (frame.height - 1) * upward : 0;
  return DestinationExtent{size, origin};
}

}  // namespace idsp_test
