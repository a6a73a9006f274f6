/*
 * Computes, one pixel at a time, the bytes expected of YUY2 output, plain or deinterlaced, and the
 * size and start of the buffer they need. Both deinterlacing models run the same walk in
 * ModelDeint and differ only in the table of blend functions handed to it. All pixels are written
 * through PutPixel, which places lines by the byte pitch. With a negative pitch dst must therefore
 * point at the top line, which lies last in memory; Yuy2Extent gives that position as its origin.
 */
#include "reference_yuy2.h"

#include <stdlib.h>

#include "core/chroma_siting.h"
#include "reference_common.h"

namespace idsp_test {
namespace {

// dstStride counts pixels of two bytes. It is widened before the doubling, so line offsets are
// computed in 64 bits too.
int64_t Pitch(const FrameCase& frame) { return 2 * static_cast<int64_t>(frame.dstStride); }

// Writes pixel x of output line y: its luma and, by the parity of x, the U or
// V sample of its pixel pair.
void PutPixel(uint8_t* dst, const FrameCase& frame, int32_t y, int32_t x, uint8_t luma,
              uint8_t u, uint8_t v) {
  uint8_t* pixel = dst + y * Pitch(frame) + 2 * x;
  pixel[0] = luma;
  pixel[1] = (x & 1) == 0 ? u : v;
}

// Halves round up: 1 and 2 give 2.
uint8_t Average(int32_t a, int32_t b) { return static_cast<uint8_t>((a + b + 1) >> 1); }

struct DeintArithmetic {
  uint8_t (*blendLuma)(uint8_t above, uint8_t own, uint8_t below, int32_t lumaOffset);
  uint8_t (*blendChroma)(uint8_t above, uint8_t own, uint8_t below);
};

uint8_t ScalarBlend(int32_t above, int32_t own, int32_t below) {
  return static_cast<uint8_t>((above + 2 * own + below + 2) >> 2);
}

const DeintArithmetic kScalarDeint{
    [](uint8_t above, uint8_t own, uint8_t below, int32_t offset) {
      return ScalarBlend(Bright(above, offset), Bright(own, offset), Bright(below, offset));
    },
    [](uint8_t above, uint8_t own, uint8_t below) { return ScalarBlend(above, own, below); }};

// Rounds up at both steps, so it can exceed ScalarBlend: 0, 0, 1 gives averages 0 and 1, then 1.
// The two must not be swapped for each other.
uint8_t AverageBlend(int32_t above, int32_t own, int32_t below) {
  return Average(Average(above, own), Average(own, below));
}

const DeintArithmetic kSseDeint{
    [](uint8_t above, uint8_t own, uint8_t below, int32_t offset) {
      return Bright(AverageBlend(above, own, below), offset);
    },
    [](uint8_t above, uint8_t own, uint8_t below) { return AverageBlend(above, own, below); }};

bool Is422(const FrameCase& frame) { return frame.siting == idsp::ChromaSiting::k422; }

void ModelDeint(uint8_t* dst, const FrameCase& frame, const SourceFrame& source,
                const DeintArithmetic& arithmetic) {
  const int32_t lines = frame.height;
  // Used for 4:2:0 only, rounded up: 5 lines have 3 chroma rows.
  const int32_t rows = (lines + 1) / 2;
  for (int32_t y = 0; y < lines; ++y) {
    const bool lumaBlended = y > 0 && y + 1 < lines;
    const int32_t row = Is422(frame) ? y : y >> 1;
    const bool chromaBlended = Is422(frame) ? lumaBlended : row > 0 && row + 1 < rows;
    for (int32_t x = 0; x < frame.width; ++x) {
      const int32_t k = x >> 1;
      const uint8_t luma =
          lumaBlended ? arithmetic.blendLuma(source.Y(x, y - 1), source.Y(x, y),
                                             source.Y(x, y + 1), frame.lumaOffset)
                      : Bright(source.Y(x, y), frame.lumaOffset);
      const uint8_t u = chromaBlended ? arithmetic.blendChroma(source.U(k, row - 1),
                                                               source.U(k, row), source.U(k, row + 1))
                                      : source.U(k, row);
      const uint8_t v = chromaBlended ? arithmetic.blendChroma(source.V(k, row - 1),
                                                               source.V(k, row), source.V(k, row + 1))
                                      : source.V(k, row);
      PutPixel(dst, frame, y, x, luma, u, v);
    }
  }
}

}  // namespace

void ModelYuy2(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  for (int32_t y = 0; y < frame.height; ++y) {
    const int32_t row =
        Is422(frame) ? y : idsp::ChromaRowOf(y, frame.height, frame.interlaced != 0);
    for (int32_t x = 0; x < frame.width; ++x) {
      PutPixel(dst, frame, y, x, Bright(source.Y(x, y), frame.lumaOffset), source.U(x >> 1, row),
               source.V(x >> 1, row));
    }
  }
}

void ModelYuy2DeintScalar(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  ModelDeint(dst, frame, source, kScalarDeint);
}

void ModelYuy2DeintSse(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  ModelDeint(dst, frame, source, kSseDeint);
}

DestinationExtent Yuy2Extent(const FrameCase& frame) {
  const int64_t pitch = Pitch(frame);
  const int64_t span = pitch < 0 ? -pitch : pitch;
  const int32_t lines = abs(frame.height);
  const size_t size = PlaneBytes(span, lines, 2 * frame.width);
  // Width 4, height 3 and stride -8 give a span of 16 and an origin of 32, so the third line
  // starts at byte 0. An empty extent keeps origin 0.
  const int64_t origin = size != 0 && pitch < 0 ? (lines - 1) * span : 0;
  return DestinationExtent{size, static_cast<ptrdiff_t>(origin)};
}

}  // namespace idsp_test
