#include <gtest/gtest.h>
#include <limits.h>

#include <memory>
#include <string>
#include <vector>

#include "rgb/rgb_converter_mmx.h"
#include "rgb/rgb_converter_wide.h"
#include "support/conversion_check.h"
#include "support/reference_rgb.h"

namespace idsp_test {
namespace {

// The MMX class a wide class extends is its model: the wide class must write
// the same bytes, and only those, for every frame.
template <class Base>
void ModelByBase(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  Base base;
  const ProcParams params{frame.lumaOffset, frame.interlaced};
  base.Process(dst, frame.dstStride, source.y(), source.u(), source.v(), frame.srcStride,
               frame.width, frame.height, &params);
}

template <class Converter>
std::unique_ptr<CRgbConverter> Construct() {
  return std::unique_ptr<CRgbConverter>(new Converter());
}

enum class Isa { kSse2, kAvx2 };

struct WideClass {
  const char* name;
  Isa isa;
  std::unique_ptr<CRgbConverter> (*make)();
  std::unique_ptr<CRgbConverter> (*makeBase)();
  ReferenceModel model;
  ExtentOf extent;
};

#define IDSP_WIDE_CLASS(Wide, Base, isa, bytesPerPixel)                                 \
  WideClass {                                                                           \
    #Wide, isa, &Construct<Wide>, &Construct<Base>, &ModelByBase<Base>,                 \
        &RgbExtentOf<bytesPerPixel>                                                     \
  }

const WideClass kWideClasses[] = {
    IDSP_WIDE_CLASS(CRgb32ConverterSse2, CRgb32ConverterMmx, Isa::kSse2, 4),
    IDSP_WIDE_CLASS(CRgb24ConverterSse2, CRgb24ConverterMmx, Isa::kSse2, 3),
    IDSP_WIDE_CLASS(CRgb565ConverterSse2, CRgb565ConverterMmx, Isa::kSse2, 2),
    IDSP_WIDE_CLASS(CRgb555ConverterSse2, CRgb555ConverterMmx, Isa::kSse2, 2),
    IDSP_WIDE_CLASS(CRgb32ConverterAvx2, CRgb32ConverterMmx, Isa::kAvx2, 4),
    IDSP_WIDE_CLASS(CRgb24ConverterAvx2, CRgb24ConverterMmx, Isa::kAvx2, 3),
    IDSP_WIDE_CLASS(CRgb565ConverterAvx2, CRgb565ConverterMmx, Isa::kAvx2, 2),
    IDSP_WIDE_CLASS(CRgb555ConverterAvx2, CRgb555ConverterMmx, Isa::kAvx2, 2),
};

bool Runs(Isa isa) {
  return isa == Isa::kSse2 ? __builtin_cpu_supports("sse2") : __builtin_cpu_supports("avx2");
}

class RgbWideTest : public ::testing::TestWithParam<WideClass> {
 protected:
  void SetUp() override {
    if (!Runs(GetParam().isa)) GTEST_SKIP() << "the processor cannot run " << GetParam().name;
  }
};

TEST_P(RgbWideTest, IsItsBaseClassWithTheSameClassIdAndBits) {
  const auto wide = GetParam().make();
  const auto base = GetParam().makeBase();
  EXPECT_EQ(wide->GetClassID(), base->GetClassID());
  EXPECT_EQ(wide->BitsPerPixel(), base->BitsPerPixel());
  EXPECT_NE(dynamic_cast<CRgbConverterMmx*>(wide.get()), nullptr);
}

// Every size of the table, widened with sizes around the 32-pixel block, both
// chroma sitings, padded and upward strides, and brightness offsets on both
// sides of every saturation point: the same bytes as the base class, the
// same extent untouched around them.
TEST_P(RgbWideTest, WritesTheBaseClassBytesOnEverySizeStrideAndOffset) {
  CaseOptions options;
  options.widths.insert(options.widths.end(), {47, 48, 49, 63, 64, 65, 97});
  options.offsets = {-300, -256, -129, -128, -1, 0, 1, 127, 128, 255, 300};
  options.interlaced = {0, 1};
  options.upwardDestination = true;
  const auto wide = GetParam().make();
  ExpectMatchesModel(*wide, GetParam().model, GetParam().extent, StandardCases(options));
}

TEST_P(RgbWideTest, WritesTheBaseClassBytesOnLargeFrames) {
  const auto wide = GetParam().make();
  ExpectMatchesModel(*wide, GetParam().model, GetParam().extent,
                     {{1920, 1080, 1920, 1920, 0, 0},
                      {1920, 1080, 1920, -1920, -45, 1},
                      {1921, 1081, 1922, 1925, 77, 0},
                      {722, 579, 800, 730, INT_MAX, 1},
                      {722, 578, 800, 722, INT_MIN, 0}});
}

INSTANTIATE_TEST_SUITE_P(AllClasses, RgbWideTest, ::testing::ValuesIn(kWideClasses),
                         [](const ::testing::TestParamInfo<WideClass>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace idsp_test
