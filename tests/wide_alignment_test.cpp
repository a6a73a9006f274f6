// Every row that widens another (the SSE2 and AVX2 classes), with its
// destination at each 8-byte step past a cache line boundary (8 is what a
// 32-bit heap gives) and with pitches that keep every line on that alignment
// or only every other line: each writes exactly what the class it widens
// writes, and nothing beside the frame. The wide RGB classes and the wide
// YUY2 deinterlacers stream the whole blocks of lines from the first pixel
// where they all reach a cache line (core/streaming.h), the leading pixels
// converted before it, so these cases are what keeps those stores and the
// leading pixels tested; the widths hold whole streamed blocks and leave a
// tail, the heights end in a line pair or a line alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/conversion_check.h"
#include "support/factory_rows.h"
#include "support/wide_check.h"

namespace idsp_test {
namespace {

constexpr int32_t kCacheLineBytes = 64;

// A destination pitch by what it does to the lines: the byte pitch is
// residue modulo modulus.
struct Pitch {
  const char* what;
  int32_t modulus;
  int32_t residue;
};

// A planar luma pitch of 128 bytes keeps the half-pitch chroma lines on the
// same alignment too; 32 bytes past a cache line leaves every other line on
// one.
std::vector<Pitch> PitchesOf(const FactoryRow& row) {
  const int32_t everyLineModulus = WritesPlanar(row) ? 2 * kCacheLineBytes : kCacheLineBytes;
  return {{"every line on the alignment", everyLineModulus, 0},
          {"every other line on the alignment", kCacheLineBytes, 32}};
}

// Bytes per unit of the destination stride Process takes: bytes for planar
// outputs, pixels for packed ones.
int32_t StrideUnitBytes(const FactoryRow& row) {
  return WritesPlanar(row) ? 1 : idsp::PackedBytesPerPixel(*row.output);
}

// The smallest stride that holds a line and has the pitch asked for.
int32_t StrideFor(int32_t width, int32_t unitBytes, const Pitch& pitch) {
  int32_t stride = width;
  while (stride * unitBytes % pitch.modulus != pitch.residue) ++stride;
  return stride;
}

std::vector<FrameCase> SweepCases(const FactoryRow& row, const Pitch& pitch) {
  const bool packed = !WritesPlanar(row);
  std::vector<FrameCase> cases;
  for (int32_t width : {64, 256, 320, 333}) {
    const int32_t dstStride = StrideFor(width, StrideUnitBytes(row), pitch);
    for (int32_t height : {1, 2, 3, 4, 5, 8, 9}) {
      for (int32_t lumaOffset : {0, -45}) {
        for (int32_t interlaced : packed ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{0}) {
          const FrameCase frame{width, height, width + (width & 1), dstStride, lumaOffset,
                                interlaced};
          cases.push_back(frame);
          // Packed outputs also take upward destinations, whose lines keep
          // the same alignments.
          if (packed) {
            FrameCase upward = frame;
            upward.dstStride = -dstStride;
            cases.push_back(upward);
          }
        }
      }
    }
  }
  return cases;
}

class DestinationAlignmentTest : public WideClassTest {};

TEST_P(DestinationAlignmentTest, WritesWhatTheWidenedClassWritesAtEveryAlignment) {
  for (const Pitch& pitch : PitchesOf(row())) {
    const std::vector<FrameCase> cases = SweepCases(row(), pitch);
    for (int32_t alignment = 0; alignment < kCacheLineBytes; alignment += 8) {
      SCOPED_TRACE(std::string("destination ") + std::to_string(alignment) +
                   " bytes past a cache line, " + pitch.what);
      ExpectMatchesConverterAt(alignment, *converter_, *widened_, extent(), cases);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllClasses, DestinationAlignmentTest,
                         ::testing::ValuesIn(WideRows([](const FactoryRow&) { return true; })),
                         RowTestName);

}  // namespace
}  // namespace idsp_test
