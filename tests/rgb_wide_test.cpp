// The plain RGB rows that widen another (the SSE2 and AVX2 classes): each
// writes exactly what the MMX class it widens writes, on every case of the
// table and under guard pages.
#include <gtest/gtest.h>
#include <limits.h>

#include <memory>
#include <string>
#include <vector>

#include "support/conversion_check.h"
#include "support/factory_rows.h"
#include "support/wide_check.h"

namespace idsp_test {
namespace {

bool WritesPlainRgb(const FactoryRow& row) {
  return WritesRgb(row) && row.kind == idsp::ConverterKind::kPlain;
}

class RgbWideTest : public WideClassTest {};

// The kit's sizes and widths around the 16- and 32-pixel blocks, both chroma
// sitings, padded and upward strides, and brightness offsets on both sides of
// every saturation point.
TEST_P(RgbWideTest, WritesWhatTheWidenedClassWritesOnEveryCase) {
  CaseOptions options;
  options.widths.insert(options.widths.end(), {47, 48, 49, 63, 64, 65, 97});
  options.offsets = {-300, -256, -129, -128, -1, 0, 1, 127, 128, 255, 300};
  options.interlaced = {0, 1};
  options.upwardDestination = true;
  ExpectMatchesConverter(*converter_, *widened_, extent(), StandardCases(options));
}

TEST_P(RgbWideTest, WritesWhatTheWidenedClassWritesOnLargeFrames) {
  ExpectMatchesConverter(*converter_, *widened_, extent(),
                         {{1920, 1080, 1920, 1920, 0, 0},
                          {1920, 1080, 1920, -1920, -45, 1},
                          {1921, 1081, 1922, 1925, 77, 0},
                          {722, 579, 800, 730, INT_MAX, 1},
                          {722, 578, 800, 722, INT_MIN, 0}});
}

// Every luma value with every chroma pair: one frame per V, U running along
// the line (chroma sample x is U = x) and the four pixels of each 2x2 block
// taking four luma values in turn, so that the line pairs go through all 256.
TEST_P(RgbWideTest, WritesWhatTheWidenedClassWritesForEveryColour) {
  constexpr int32_t kWidth = 512, kHeight = 128;
  SourceFrame source(kWidth, kHeight, kWidth, 5);
  for (int32_t line = 0; line < kHeight; ++line) {
    for (int32_t x = 0; x < kWidth; ++x) {
      source.Y(x, line) = static_cast<uint8_t>(2 * line + (x & 1));
    }
  }
  for (int32_t row = 0; row < kHeight / 2; ++row) {
    for (int32_t x = 0; x < kWidth / 2; ++x) source.U(x, row) = static_cast<uint8_t>(x);
  }
  const FrameCase frame{kWidth, kHeight, kWidth, kWidth, 0, 0};
  for (int32_t v = 0; v < 256; ++v) {
    source.FillV(static_cast<uint8_t>(v));
    ASSERT_EQ(Convert(*converter_, extent(), frame, source),
              Convert(*widened_, extent(), frame, source))
        << "V " << v;
  }
}

INSTANTIATE_TEST_SUITE_P(AllClasses, RgbWideTest, ::testing::ValuesIn(WideRows(&WritesPlainRgb)),
                         RowTestName);

}  // namespace
}  // namespace idsp_test
