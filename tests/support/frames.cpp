/*
 * Builds the inputs of a conversion check: the table of cases, source planes of random bytes and
 * destinations prefilled with a pattern that depends on position. One seeded generator fills Y, U
 * and V in turn, so equal sizes, stride, siting and seed give equal frames. For a destination
 * placed at a chosen alignment, SlackIntact recomputes the pattern to find changed bytes outside
 * the extent.
 */
#include "frames.h"

#include <string.h>

#include <random>
#include <sstream>

namespace idsp_test {
namespace {

GuardedBuffer RandomPlane(ptrdiff_t pitch, int32_t rows, int32_t rowBytes, std::mt19937& random) {
  GuardedBuffer plane(PlaneBytes(pitch, rows, rowBytes));
  // The padding between lines gets random bytes too, while FillPlane below leaves it as it is.
  for (size_t i = 0; i < plane.size(); ++i) plane.data()[i] = static_cast<uint8_t>(random());
  return plane;
}

void FillPlane(GuardedBuffer& plane, ptrdiff_t pitch, int32_t rows, int32_t rowBytes,
               uint8_t value) {
  for (int32_t row = 0; row < rows; ++row) memset(plane.data() + row * pitch, value, rowBytes);
}

constexpr uintptr_t kCacheLine = 64;

// Neighbouring bytes differ (index 0 gives 0xA5, index 1 gives 0x80), and as 37 is odd, the
// pattern repeats only after 256 bytes.
uint8_t Canary(size_t index) { return static_cast<uint8_t>(0xA5 ^ (index * 37)); }

void FillCanary(GuardedBuffer& buffer) {
  for (size_t i = 0; i < buffer.size(); ++i) buffer.data()[i] = Canary(i);
}

}  // namespace

std::string FrameCase::Describe() const {
  std::ostringstream text;
  text << width << "x" << height << " srcStride " << srcStride << " dstStride " << dstStride
       << " lumaOffset " << lumaOffset << " interlaced " << interlaced;
  if (siting == idsp::ChromaSiting::k422) text << " 4:2:2";
  return text.str();
}

size_t PlaneBytes(ptrdiff_t pitch, int32_t rows, int32_t rowBytes) {
  if (rows <= 0 || rowBytes <= 0) return 0;
  // The last line carries no padding: 3 rows of 7 bytes at pitch 10 span 2 * 10 + 7 = 27 bytes.
  return static_cast<size_t>((rows - 1) * pitch + rowBytes);
}

SourceFrame::SourceFrame(int32_t width, int32_t height, int32_t stride, uint32_t seed,
                         idsp::ChromaSiting siting)
    : SourceFrame(width, height, stride, siting, std::mt19937(seed)) {}

// The planes draw from the same generator in member declaration order, so reordering y_, u_ and v_
// would change the frame a seed gives.
SourceFrame::SourceFrame(int32_t width, int32_t height, int32_t stride, idsp::ChromaSiting siting,
                         std::mt19937&& random)
    : width_(width),
      height_(height),
      stride_(stride),
      siting_(siting),
      y_(RandomPlane(stride, height, width, random)),
      u_(RandomPlane(stride >> 1, idsp::ChromaRows(siting, height), (width + 1) / 2, random)),
      v_(RandomPlane(stride >> 1, idsp::ChromaRows(siting, height), (width + 1) / 2, random)) {}

void SourceFrame::FillY(uint8_t value) { FillPlane(y_, stride_, height_, width_, value); }
void SourceFrame::FillU(uint8_t value) {
  FillPlane(u_, chromaStride(), chromaHeight(), chromaWidth(), value);
}
void SourceFrame::FillV(uint8_t value) {
  FillPlane(v_, chromaStride(), chromaHeight(), chromaWidth(), value);
}

DestinationBuffer::DestinationBuffer(const DestinationExtent& extent, GuardSide side)
    : buffer_(extent.size, side), extentSize_(extent.size), origin_(extent.origin) {
  FillCanary(buffer_);
}

DestinationBuffer::DestinationBuffer(const DestinationExtent& extent, GuardSide side,
                                     int32_t originAlignment)
    : buffer_(extent.size + kCacheLine - 1, side), extentSize_(extent.size) {
  const uintptr_t unshifted = reinterpret_cast<uintptr_t>(buffer_.data()) + extent.origin;
  // Unsigned wraparound keeps this in 0 to 63, within the 63 extra bytes. With alignment 5 and an
  // unshifted origin 60 past a boundary, (5 - 60) mod 64 = 9, and 60 + 9 = 69 lies 5 past the next
  // one.
  extentStart_ = static_cast<ptrdiff_t>((originAlignment - unshifted) % kCacheLine);
  origin_ = extentStart_ + extent.origin;
  FillCanary(buffer_);
}

bool DestinationBuffer::SlackIntact() const {
  for (size_t i = 0; i < buffer_.size(); ++i) {
    const bool inExtent = i >= static_cast<size_t>(extentStart_) && i - extentStart_ < extentSize_;
    if (!inExtent && buffer_.data()[i] != Canary(i)) return false;
  }
  return true;
}

std::vector<FrameCase> StandardCases(const CaseOptions& options) {
  std::vector<FrameCase> cases;
  for (int32_t height : options.heights) {
    for (int32_t width : options.widths) {
      // Rounded up to even because the chroma pitch is half the stride: width 5 needs 3 chroma
      // samples, which stride 6 gives and stride 5 would not.
      const int32_t smallestSrcStride = width + (width & 1);
      for (int32_t srcPadding : options.srcPadding) {
        for (int32_t dstPadding : options.dstPadding) {
          for (int32_t offset : options.offsets) {
            for (int32_t interlaced : options.interlaced) {
              for (idsp::ChromaSiting siting : options.sitings) {
                FrameCase frame{width, height, smallestSrcStride + srcPadding,
                                width + dstPadding, offset, interlaced, siting};
                cases.push_back(frame);
                if (options.upwardDestination) {
                  // The vector already holds its own copy, so the downward case keeps its positive
                  // stride.
                  frame.dstStride = -frame.dstStride;
                  cases.push_back(frame);
                }
              }
            }
          }
        }
      }
    }
  }
  return cases;
}

}  // namespace idsp_test
