// The SSE2 and AVX2 deinterlacing RGB classes: each writes exactly what the
// SSE deinterlacing class it widens writes, on every case of the table and
// under guard pages, and the factory picks the widest one the processor runs.
#include <gtest/gtest.h>
#include <limits.h>

#include <memory>
#include <string>

#include "support/conversion_check.h"
#include "support/make_converter.h"
#include "support/reference_rgb.h"
#include "support/wide_check.h"

namespace idsp_test {
namespace {

constexpr uint32_t kDeint = idsp::kModeDeinterlace;

const WideClass kWideDeintClasses[] = {
    {"CRgb32DeintConverterSse2", "CRgb32DeintConverterSse", idsp::kFormatRgb32, kDeint,
     kSse2, kMmxSse, &RgbExtentOf<4>},
    {"CRgb32DeintConverterAvx2", "CRgb32DeintConverterSse", idsp::kFormatRgb32, kDeint,
     kAvx2, kMmxSse, &RgbExtentOf<4>},
    {"CRgb24DeintConverterSse2", "CRgb24DeintConverterSse", idsp::kFormatRgb24, kDeint,
     kSse2, kMmxSse, &RgbExtentOf<3>},
    {"CRgb24DeintConverterAvx2", "CRgb24DeintConverterSse", idsp::kFormatRgb24, kDeint,
     kAvx2, kMmxSse, &RgbExtentOf<3>},
    {"CRgb565DeintConverterSse2", "CRgb565DeintConverterSse", idsp::kFormatRgb565, kDeint,
     kSse2, kMmxSse, &RgbExtentOf<2>},
    {"CRgb565DeintConverterAvx2", "CRgb565DeintConverterSse", idsp::kFormatRgb565, kDeint,
     kAvx2, kMmxSse, &RgbExtentOf<2>},
    {"CRgb555DeintConverterSse2", "CRgb555DeintConverterSse", idsp::kFormatRgb555, kDeint,
     kSse2, kMmxSse, &RgbExtentOf<2>},
    {"CRgb555DeintConverterAvx2", "CRgb555DeintConverterSse", idsp::kFormatRgb555, kDeint,
     kAvx2, kMmxSse, &RgbExtentOf<2>},
};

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
  ExpectMatchesConverter(*converter_, *widened_, GetParam().extent, StandardCases(options));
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
  ExpectMatchesConverter(*converter_, *widened_, GetParam().extent, StandardCases(options));
}

TEST_P(RgbDeintWideTest, WritesWhatTheWidenedClassWritesOnLargeFrames) {
  ExpectMatchesConverter(*converter_, *widened_, GetParam().extent,
                         {{1920, 1080, 1920, 1920, 0, 0},
                          {1920, 1080, 1920, -1920, -45, 1},
                          {1921, 1081, 1922, 1925, 77, 0},
                          {722, 579, 800, 730, INT_MAX, 1},
                          {722, 578, 800, 722, INT_MIN, 0}});
}

INSTANTIATE_TEST_SUITE_P(AllClasses, RgbDeintWideTest, ::testing::ValuesIn(kWideDeintClasses),
                         [](const ::testing::TestParamInfo<WideClass>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace idsp_test
