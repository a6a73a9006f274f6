// Seeded random 4:2:0 and 4:2:2 source frames and canary-filled, guarded
// destinations.
#ifndef IDSP_TESTS_FRAMES_H
#define IDSP_TESTS_FRAMES_H

#include <stddef.h>
#include <stdint.h>

#include <random>
#include <string>
#include <vector>

#include "core/sources.h"
#include "guarded_buffer.h"

namespace idsp_test {

// One conversion: sizes, strides (as Process takes them) and parameters.
struct FrameCase {
  int32_t width;
  int32_t height;
  int32_t srcStride;
  int32_t dstStride;
  int32_t lumaOffset;
  int32_t interlaced;
  // The source's chroma: 4:2:0 goes through Process, 4:2:2 (one chroma row
  // a line) through ConvertImage, as the image API hands it over.
  idsp::ChromaSiting siting = idsp::ChromaSiting::k420;

  std::string Describe() const;
};

// A 4:2:0 or 4:2:2 source in three guarded planes. Chroma planes hold the
// rows and samples a frame of odd size has: (width + 1) / 2 by
// (height + 1) / 2 for 4:2:0, by height for 4:2:2, at a pitch of stride >> 1.
// Each plane ends right against an inaccessible page.
class SourceFrame {
 public:
  SourceFrame(int32_t width, int32_t height, int32_t stride, uint32_t seed,
              idsp::ChromaSiting siting = idsp::ChromaSiting::k420);

  const uint8_t* y() const { return y_.data(); }
  const uint8_t* u() const { return u_.data(); }
  const uint8_t* v() const { return v_.data(); }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t stride() const { return stride_; }
  int32_t chromaStride() const { return stride_ >> 1; }
  int32_t chromaWidth() const { return (width_ + 1) / 2; }
  int32_t chromaHeight() const { return idsp::ChromaRows(siting_, height_); }
  idsp::ChromaSiting siting() const { return siting_; }

  uint8_t& Y(int32_t x, int32_t line) { return y_.data()[line * stride_ + x]; }
  uint8_t& U(int32_t x, int32_t row) { return u_.data()[row * chromaStride() + x]; }
  uint8_t& V(int32_t x, int32_t row) { return v_.data()[row * chromaStride() + x]; }
  uint8_t Y(int32_t x, int32_t line) const { return y_.data()[line * stride_ + x]; }
  uint8_t U(int32_t x, int32_t row) const { return u_.data()[row * chromaStride() + x]; }
  uint8_t V(int32_t x, int32_t row) const { return v_.data()[row * chromaStride() + x]; }

  // Fixtures: every sample of a plane set to one value.
  void FillY(uint8_t value);
  void FillU(uint8_t value);
  void FillV(uint8_t value);

 private:
  SourceFrame(int32_t width, int32_t height, int32_t stride, idsp::ChromaSiting siting,
              std::mt19937&& random);

  int32_t width_, height_, stride_;
  idsp::ChromaSiting siting_;
  GuardedBuffer y_, u_, v_;
};

// The bytes a converter may touch for a case: size of the buffer, and where
// in it the dst pointer passed to Process lies (not 0 for upward strides).
struct DestinationExtent {
  size_t size;
  ptrdiff_t origin;
};

// A destination buffer of exactly that extent, guarded on one side and filled
// with a canary pattern.
class DestinationBuffer {
 public:
  DestinationBuffer(const DestinationExtent& extent, GuardSide side);
  // The same with the dst pointer originAlignment bytes past a 64-byte
  // boundary. The buffer is 63 canary bytes longer than the extent, so up to
  // 63 of them (the slack) lie between the extent and the guard page.
  DestinationBuffer(const DestinationExtent& extent, GuardSide side, int32_t originAlignment);
  uint8_t* origin() const { return buffer_.data() + origin_; }
  const uint8_t* bytes() const { return buffer_.data(); }
  size_t size() const { return buffer_.size(); }
  // Whether every byte outside the extent still holds the canary.
  bool SlackIntact() const;

 private:
  GuardedBuffer buffer_;
  ptrdiff_t extentStart_ = 0;
  size_t extentSize_;
  ptrdiff_t origin_;
};

// Bytes a plane of rows lines of rowBytes bytes at pitch spans.
size_t PlaneBytes(ptrdiff_t pitch, int32_t rows, int32_t rowBytes);

// The test table: sizes around every block size, odd sizes, tiny frames,
// strides wider than the frame and brightness offsets across the whole range.
struct CaseOptions {
  std::vector<int32_t> widths{1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 24, 31, 32, 33, 40};
  std::vector<int32_t> heights{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  std::vector<int32_t> offsets{-300, -128, 0, 127, 128, 255, 256};
  std::vector<int32_t> interlaced{0};
  std::vector<idsp::ChromaSiting> sitings{idsp::ChromaSiting::k420};
  // Destination strides tried: width + each of these.
  std::vector<int32_t> dstPadding{0, 5};
  // Source strides tried: the smallest even one that holds a line, + these.
  std::vector<int32_t> srcPadding{0, 10};
  bool upwardDestination = false;  // also try dstStride negated
};

std::vector<FrameCase> StandardCases(const CaseOptions& options = CaseOptions());

}  // namespace idsp_test

#endif  // IDSP_TESTS_FRAMES_H
