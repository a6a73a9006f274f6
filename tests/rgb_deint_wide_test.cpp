// The deinterlacing RGB rows that widen another (the SSE2 and AVX2 classes):
// each writes exactly what the SSE deinterlacing class it widens writes, on
// every case of the table and under guard pages.
#include <gtest/gtest.h>
#include <limits.h>

#include <memory>
#include <string>

#include "support/conversion_check.h"
#include "support/factory_rows.h"
#include "support/wide_check.h"

namespace idsp_test {
namespace {

bool WritesDeinterlacedRgb(const FactoryRow& row) {
  return WritesRgb(row) && row.kind == idsp::ConverterKind::kDeinterlacing;
}

class RgbDeintWideTest : public WideClassTest {};

// The kit's sizes (heights 1 to 10: no interior line, a last line alone, one
// or more blended chroma rows) and widths around the 16- and 32-pixel blocks,
// padded and upward strides, brightness offsets on both sides of every
// saturation point, and the interlaced flag, which is never read.
TEST_P(RgbDeintWideTest, WritesWhatTheWidenedClassWritesOnEveryCase) {
  CaseOptions options;
  options.widths.insert(options.widths.end(), {47, 48, 49, 63, 64, 65, 97});
  options.offsets = {-300, -256, -129, -128, -1, 0, 1, 127, 128, 255, 300};
  options.interlaced = {0, 1};
  options.upwardDestination = true;
  ExpectMatchesConverter(*converter_, *widened_, extent(), StandardCases(options));
}

// Very wide lines: widths on both sides of 4096 and 8192 pixels (powers of
// two that whole blocks fill) and odd remainders after them, whose last pixel
// takes the last chroma sample alone.
TEST_P(RgbDeintWideTest, WritesWhatTheWidenedClassWritesOnVeryWideLines) {
  CaseOptions options;
  options.widths = {4095, 4096, 4097, 4127, 8192, 8193, 8207};
  options.heights = {1, 2, 3, 4, 5, 6, 9};
  options.offsets = {-129, 0, 300};
  options.upwardDestination = true;
  ExpectMatchesConverter(*converter_, *widened_, extent(), StandardCases(options));
}

TEST_P(RgbDeintWideTest, WritesWhatTheWidenedClassWritesOnLargeFrames) {
  ExpectMatchesConverter(*converter_, *widened_, extent(),
                         {{1920, 1080, 1920, 1920, 0, 0},
                          {1920, 1080, 1920, -1920, -45, 1},
                          {1921, 1081, 1922, 1925, 77, 0},
                          {722, 579, 800, 730, INT_MAX, 1},
                          {722, 578, 800, 722, INT_MIN, 0}});
}

INSTANTIATE_TEST_SUITE_P(AllClasses, RgbDeintWideTest,
                         ::testing::ValuesIn(WideRows(&WritesDeinterlacedRgb)), RowTestName);

}  // namespace
}  // namespace idsp_test
