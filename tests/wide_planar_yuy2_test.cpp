// The SSE2 and AVX2 classes of the planar and YUY2 families: each writes
// exactly what the class it widens writes, on every case of the table and
// under guard pages, and the factory picks the widest one the processor runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/conversion_check.h"
#include "support/make_converter.h"
#include "support/reference_planar.h"
#include "support/reference_planar_deint.h"
#include "support/reference_yuy2.h"
#include "support/wide_check.h"

namespace idsp_test {
namespace {

constexpr uint32_t kDeint = idsp::kModeDeinterlace;

const WideClass kWideClasses[] = {
    {"CYv12ConverterSse2", "CYv12ConverterMmx", idsp::kFormatYv12, 0, kSse2, kMmx,
     &PlanarCopyExtent},
    {"CYv12ConverterAvx2", "CYv12ConverterMmx", idsp::kFormatYv12, 0, kAvx2, kMmx,
     &PlanarCopyExtent},
    {"CIyuvConverterSse2", "CIyuvConverterMmx", idsp::kFormatIyuv, 0, kSse2, kMmx,
     &PlanarCopyExtent},
    {"CIyuvConverterAvx2", "CIyuvConverterMmx", idsp::kFormatIyuv, 0, kAvx2, kMmx,
     &PlanarCopyExtent},
    {"CYv12FieldsConverterSse2", "CYv12FieldsConverterMmx", idsp::kFormatYv12Fields, 0, kSse2,
     kMmx, &PlanarCopyExtent},
    {"CYv12FieldsConverterAvx2", "CYv12FieldsConverterMmx", idsp::kFormatYv12Fields, 0, kAvx2,
     kMmx, &PlanarCopyExtent},
    {"CIyuvFieldsConverterSse2", "CIyuvFieldsConverterMmx", idsp::kFormatLyuv, 0, kSse2, kMmx,
     &PlanarCopyExtent},
    {"CIyuvFieldsConverterAvx2", "CIyuvFieldsConverterMmx", idsp::kFormatLyuv, 0, kAvx2, kMmx,
     &PlanarCopyExtent},
    {"CYv12DeintConverterSse2", "CYv12DeintConverterMmx", idsp::kFormatYv12, kDeint, kSse2, kMmx,
     &PlanarDeintExtent},
    {"CYv12DeintConverterAvx2", "CYv12DeintConverterMmx", idsp::kFormatYv12, kDeint, kAvx2, kMmx,
     &PlanarDeintExtent},
    {"CIyuvDeintConverterSse2", "CIyuvDeintConverterMmx", idsp::kFormatIyuv, kDeint, kSse2, kMmx,
     &PlanarDeintExtent},
    {"CIyuvDeintConverterAvx2", "CIyuvDeintConverterMmx", idsp::kFormatIyuv, kDeint, kAvx2, kMmx,
     &PlanarDeintExtent},
    {"CYuy2ConverterSse2", "CYuy2ConverterMmx", idsp::kFormatYuy2, 0, kSse2, kMmx, &Yuy2Extent},
    {"CYuy2ConverterAvx2", "CYuy2ConverterMmx", idsp::kFormatYuy2, 0, kAvx2, kMmx, &Yuy2Extent},
    {"CYuy2DeintConverterSse2", "CYuy2DeintConverterSse", idsp::kFormatYuy2, kDeint, kSse2,
     kMmxSse, &Yuy2Extent},
    {"CYuy2DeintConverterAvx2", "CYuy2DeintConverterSse", idsp::kFormatYuy2, kDeint, kAvx2,
     kMmxSse, &Yuy2Extent},
};


// The kit's sizes, and widths around the wide blocks: 16 and 32 bytes of a
// plane, 32 and 64 luma samples for chroma planes of half the width, 16 and 32
// pixels of YUY2.
TEST_P(WideClassTest, WritesWhatTheWidenedClassWritesOnEveryCase) {
  CaseOptions options;
  options.widths.insert(options.widths.end(), {47, 48, 49, 63, 64, 65, 66, 67, 95, 97, 129});
  options.offsets = {-300, -256, -129, -128, -1, 0, 1, 127, 128, 255, 300};
  // Only YUY2 looks at the interlace flag (for its chroma siting) and takes
  // upward destinations.
  const bool yuy2 = GetParam().extent == &Yuy2Extent;
  options.interlaced = yuy2 ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{0};
  options.upwardDestination = yuy2;
  ExpectMatchesConverter(*converter_, *widened_, GetParam().extent, StandardCases(options));
}

TEST_P(WideClassTest, WritesWhatTheWidenedClassWritesOnLargeFrames) {
  ExpectMatchesConverter(*converter_, *widened_, GetParam().extent,
                         {{1921, 1081, 1922, 1925, 0, 0},
                          {1920, 1080, 1920, 1920, -45, 1},
                          {1920, 1082, 1984, 1952, 30, 1}});
}

INSTANTIATE_TEST_SUITE_P(AllClasses, WideClassTest, ::testing::ValuesIn(kWideClasses),
                         [](const ::testing::TestParamInfo<WideClass>& info) {
                           return std::string(info.param.name);
                         });


// Every combination of the three samples a blended sample is made from, at
// offsets across the whole range: a line of 65536 samples holds every pair of
// the lines above and below, and the middle line takes each value in turn.
TEST(WideBlend, EverySampleTripleAsTheWidenedClass) {
  constexpr int32_t kWidth = 1 << 16;
  SourceFrame source(kWidth, 3, kWidth, 7);
  for (int32_t x = 0; x < kWidth; ++x) {
    source.Y(x, 0) = static_cast<uint8_t>(x);
    source.Y(x, 2) = static_cast<uint8_t>(x >> 8);
  }
  for (const WideClass& wide : kWideClasses) {
    if (wide.mode != kDeint || !MachineHas(wide.features)) continue;
    auto converter = MakeConverter(wide.format, wide.mode, wide.features);
    auto widened = MakeConverter(wide.format, wide.mode, wide.widenedFeatures);
    for (int32_t m = 0; m < 256; ++m) {
      for (int32_t x = 0; x < kWidth; ++x) source.Y(x, 1) = static_cast<uint8_t>(m);
      for (int32_t lumaOffset : {-256, -128, -20, 0, 50, 255}) {
        const FrameCase frame{kWidth, 3, kWidth, kWidth, lumaOffset, 0};
        ASSERT_EQ(Convert(*converter, wide.extent, frame, source),
                  Convert(*widened, wide.extent, frame, source))
            << wide.name << " middle " << m << " offset " << lumaOffset;
      }
    }
  }
}

}  // namespace
}  // namespace idsp_test
