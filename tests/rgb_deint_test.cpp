#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "rgb/rgb_classes.h"
#include "support/conversion_check.h"
#include "support/factory_rows.h"
#include "support/fpu_state.h"
#include "support/reference_common.h"
#include "support/reference_rgb_deint.h"
#include "support/stored_rgb_outputs.h"

namespace idsp_test {
namespace {

constexpr DeintVariant kScalarBlend = DeintVariant::kScalar;

// A root deinterlacing RGB row (scalar or SSE) with what its tests read of it.
struct DeintClass {
  const FactoryRow* row;
  const idsp::RgbLayout* layout;
  DeintVariant variant;
  ReferenceModel model;
  ExtentOf extent;
};

std::vector<DeintClass> DeintRoots() {
  std::vector<DeintClass> classes;
  for (const FactoryRow* row : RowsWhere([](const FactoryRow& row) {
         return IsRoot(row) && WritesRgb(row) && row.kind == idsp::ConverterKind::kDeinterlacing;
       })) {
    classes.push_back({row, row->output->rgb,
                       IsScalar(*row) ? kScalarBlend : DeintVariant::kSimd, ModelOfRow(*row),
                       ExtentOfRow(*row)});
  }
  return classes;
}

std::string TestNameOf(const ::testing::TestParamInfo<DeintClass>& info) {
  return RowName(*info.param.row);
}

std::unique_ptr<CIdsp> Make(const DeintClass& deint) { return MakeRowConverter(*deint.row); }

bool HasByteChannels(const DeintClass& deint) { return !deint.layout->packedWord; }

// The byte of a byte-aligned pixel that holds channel.
int32_t ByteOf(const DeintClass& deint, idsp::Channel channel) {
  return idsp::ByteOf(*deint.layout, channel);
}

class RgbDeintTest : public ::testing::TestWithParam<DeintClass> {};

TEST_P(RgbDeintTest, ReportsItsClassIdAndBitsPerPixel) {
  const DeintClass& deint = GetParam();
  auto converter = Make(deint);
  ASSERT_NE(converter, nullptr);
  const StoredRgbOutput stored = StoredRgbOutputOf(*deint.row->output);
  EXPECT_EQ(converter->GetClassID(), stored.deinterlacerClass);
  const auto* asRgb = dynamic_cast<const CRgbConverter*>(converter.get());
  ASSERT_NE(asRgb, nullptr);
  EXPECT_EQ(asRgb->BitsPerPixel(), stored.bitsPerPixel);
}

// Every size of the table (heights 1 to 10, so frames without interior
// lines, with a last line alone, and with one, two or more blended chroma
// rows; odd widths; partial runs), padded and upward strides, offsets across
// the whole range, and the interlaced flag set and clear (it is never read):
// the exact extent is written and nothing else, and each pixel matches the
// model.
TEST_P(RgbDeintTest, MatchesModelOnEverySizeStrideAndOffset) {
  const DeintClass& deint = GetParam();
  auto converter = Make(deint);
  CaseOptions options;
  options.interlaced = {0, 1};
  options.upwardDestination = true;
  ExpectMatchesModel(*converter, deint.model, deint.extent, StandardCases(options));
}

TEST_P(RgbDeintTest, MatchesModelOnLargeFrames) {
  const DeintClass& deint = GetParam();
  auto converter = Make(deint);
  ExpectMatchesModel(*converter, deint.model, deint.extent,
                     {{1920, 1080, 1920, -1920, -45, 1}, {723, 579, 800, 730, INT_MAX, 0}});
}

// Converts a frame of 19 pixels by one line per luma value given, each line
// uniform, with neutral chroma, so that every channel is the output luma.
std::vector<uint8_t> ConvertGreyLines(CIdsp& converter, const DeintClass& deint,
                                      const std::vector<uint8_t>& lines, int32_t lumaOffset) {
  const FrameCase frame{19, static_cast<int32_t>(lines.size()), 20, 19, lumaOffset, 0};
  SourceFrame source(frame.width, frame.height, frame.srcStride, 5);
  for (int32_t line = 0; line < frame.height; ++line) {
    for (int32_t x = 0; x < frame.width; ++x) source.Y(x, line) = lines[line];
  }
  source.FillU(128);
  source.FillV(128);
  return Convert(converter, deint.extent, frame, source);
}

// One interior luma sample from the samples above, of and below its line:
// the scalar classes brighten the three samples and blend exactly, the SIMD
// ones blend with rounding averages (up to 1 higher) and brighten the blend
// with the same, whole offset. The first and last lines get the offset once.
TEST_P(RgbDeintTest, BlendsInteriorLumaAndBrightensEveryLineOnce) {
  struct Sample {
    uint8_t above, self, below;
    int32_t lumaOffset;
    int32_t scalar, simd;
  };
  const Sample samples[] = {
      {10, 20, 40, 0, 23, 23},
      {10, 20, 40, -20, 5, 3},
      {0, 0, 1, 0, 0, 1},
      {1, 1, 2, 0, 1, 2},
      {255, 255, 255, 0, 255, 255},
      {100, 100, 100, 300, 255, 255},
      {100, 100, 100, 200, 255, 255},
      {100, 100, 100, -300, 0, 0},
      {0, 100, 200, 0, 100, 100},
      {130, 130, 130, -128, 2, 2},
      {250, 10, 250, 10, 138, 140},
      {3, 7, 2, INT_MIN, 0, 0},
  };
  const DeintClass& deint = GetParam();
  if (!HasByteChannels(deint)) GTEST_SKIP() << "reads whole 8-bit channels";
  auto converter = Make(deint);
  const int32_t bytesPerPixel = deint.layout->bytesPerPixel;
  const int32_t width = 19;
  for (const Sample& sample : samples) {
    const uint8_t last = 60;
    const std::vector<uint8_t> out = ConvertGreyLines(
        *converter, deint, {sample.above, sample.self, sample.below, last}, sample.lumaOffset);
    const int32_t blended = deint.variant == kScalarBlend ? sample.scalar : sample.simd;
    const int32_t expected[] = {Bright(sample.above, sample.lumaOffset), blended, -1,
                                Bright(last, sample.lumaOffset)};
    for (int32_t line : {0, 1, 3}) {
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t* pixel = &out[(line * width + x) * bytesPerPixel];
        for (idsp::Channel channel :
             {idsp::Channel::kBlue, idsp::Channel::kGreen, idsp::Channel::kRed}) {
          ASSERT_EQ(pixel[ByteOf(deint, channel)], expected[line])
              << "samples " << int{sample.above} << ", " << int{sample.self} << ", "
              << int{sample.below} << " offset " << sample.lumaOffset << " line " << line
              << " pixel " << x;
        }
      }
    }
  }
}

// Which chroma each line pair takes: U differs per row and V per column, so
// blue names the (blended) row and red the column. A row is blended with its
// neighbours unless its pair is the first or the last; odd heights end with a
// line alone, and the last pixel of the odd width takes the last column.
TEST_P(RgbDeintTest, BlendsInteriorChromaRowsPerLinePair) {
  struct Rows {
    int32_t height;
    std::vector<int32_t> chromaOfLine;  // the U each output line takes
  };
  const uint8_t rowU[] = {100, 120, 160, 40, 200};
  const Rows rows[] = {
      {1, {100}},
      {2, {100, 100}},
      {3, {100, 100, 120}},
      {4, {100, 100, 120, 120}},
      {5, {100, 100, 125, 125, 160}},
      {6, {100, 100, 125, 125, 160, 160}},
      {7, {100, 100, 125, 125, 120, 120, 40}},
      {8, {100, 100, 125, 125, 120, 120, 40, 40}},
      {10, {100, 100, 125, 125, 120, 120, 110, 110, 200, 200}},
  };
  const DeintClass& deint = GetParam();
  if (!HasByteChannels(deint)) GTEST_SKIP() << "reads whole 8-bit channels";
  auto converter = Make(deint);
  const RgbArithmetic arithmetic =
      deint.variant == kScalarBlend ? RgbArithmetic::kRounded : RgbArithmetic::kFloored;
  const int32_t width = 19;  // chroma columns 0 to 9, the last one for pixel 18 alone
  const int32_t bytesPerPixel = deint.layout->bytesPerPixel;
  for (const Rows& expected : rows) {
    const FrameCase frame{width, expected.height, 20, width, 0, 1};
    SourceFrame source(width, expected.height, frame.srcStride, 4);
    source.FillY(128);
    for (int32_t row = 0; row < source.chromaHeight(); ++row) {
      for (int32_t column = 0; column < source.chromaWidth(); ++column) {
        source.U(column, row) = rowU[row];
        source.V(column, row) = static_cast<uint8_t>(60 + 15 * column);
      }
    }
    const std::vector<uint8_t> out = Convert(*converter, deint.extent, frame, source);
    for (int32_t line = 0; line < expected.height; ++line) {
      for (int32_t x = 0; x < width; ++x) {
        const RgbPixel want =
            ModelRgbPixel(128, expected.chromaOfLine[line], 60 + 15 * (x / 2), 0, arithmetic);
        const uint8_t* pixel = &out[(line * width + x) * bytesPerPixel];
        ASSERT_EQ(pixel[ByteOf(deint, idsp::Channel::kBlue)], want.blue)
            << "height " << expected.height << " line " << line << " pixel " << x;
        ASSERT_EQ(pixel[ByteOf(deint, idsp::Channel::kRed)], want.red)
            << "height " << expected.height << " line " << line << " pixel " << x;
      }
    }
  }
}

TEST_P(RgbDeintTest, EmptyFramesWriteNothingAndReturnZero) {
  uint8_t canary[256];
  const uint8_t source[256] = {};
  const ProcParams params{10, 1};
  auto converter = Make(GetParam());
  for (int32_t size : {0, -1, -17}) {
    memset(canary, 0xCC, sizeof canary);
    EXPECT_EQ(converter->Process(canary, 16, source, source, source, 16, size, 4, &params), 0);
    EXPECT_TRUE(MmxStateIsEmpty());
    EXPECT_EQ(converter->Process(canary, 16, source, source, source, 16, 4, size, &params), 0);
    EXPECT_TRUE(MmxStateIsEmpty());
    for (uint8_t byte : canary) ASSERT_EQ(byte, 0xCC) << "size " << size;
  }
}

INSTANTIATE_TEST_SUITE_P(AllClasses, RgbDeintTest, ::testing::ValuesIn(DeintRoots()), TestNameOf);

// The scalar loop writes every pixel of the frame exactly once through the
// class's StorePixel, with the final luma (no second offset): block by block
// (upper-left, upper-right, lower-left, lower-right), line pairs top to
// bottom; an odd last column and an odd last line are stored alone.
class RecordingDeintConverter : public CRgbDeintConverter {
 public:
  RecordingDeintConverter() : CRgbDeintConverter(idsp::kRgb32Output, idsp::kClassRgb32Deint) {}
  void StorePixel(int32_t luma16, int32_t, int32_t, int32_t, int32_t, uint8_t* out) override {
    stores.push_back({luma16, out});
  }
  struct Store {
    int32_t luma16;
    uint8_t* out;
  };
  std::vector<Store> stores;
};

TEST(RgbDeintScalarWalk, StoresEveryPixelOnceInBlockOrder) {
  const std::pair<int32_t, int32_t> sizes[] = {{19, 5}, {4, 4}, {1, 1}, {3, 2}, {2, 3}};
  for (const auto& size : sizes) {
    const int32_t width = size.first, height = size.second, dstStride = 20;
    SourceFrame source(width, height, 20, 6);
    for (int32_t line = 0; line < height; ++line) {
      for (int32_t x = 0; x < width; ++x) source.Y(x, line) = static_cast<uint8_t>(line * 40 + x);
    }
    std::vector<uint8_t> dst(dstStride * height * 4);
    RecordingDeintConverter converter;
    const ProcParams params{7, 0};
    ASSERT_EQ(converter.Process(dst.data(), dstStride, source.y(), source.u(), source.v(), 20,
                                width, height, &params),
              0);
    std::vector<std::pair<int32_t, int32_t>> expected;  // (x, line)
    for (int32_t line = 0; line < height; line += 2) {
      for (int32_t x = 0; x < width; x += 2) {
        for (int32_t lower = 0; lower < 2 && line + lower < height; ++lower) {
          for (int32_t right = 0; right < 2 && x + right < width; ++right) {
            expected.push_back({x + right, line + lower});
          }
        }
      }
    }
    const std::string what = std::to_string(width) + "x" + std::to_string(height);
    ASSERT_EQ(converter.stores.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
      const int32_t x = expected[i].first, line = expected[i].second;
      // Lines 40 apart blend back to the middle line's value.
      const bool edge = line == 0 || line == height - 1;
      const int32_t luma = source.Y(x, line) + params.lumaOffset;
      EXPECT_EQ(converter.stores[i].out, dst.data() + (line * dstStride + x) * 4)
          << what << " store " << i;
      EXPECT_EQ(converter.stores[i].luma16, luma * 16)
          << what << " store " << i << (edge ? " (edge line)" : " (blended line)");
    }
  }
}

}  // namespace
}  // namespace idsp_test
