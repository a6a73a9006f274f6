#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <string>
#include <vector>

#include "rgb/rgb_classes.h"
#include "support/conversion_check.h"
#include "support/factory_rows.h"
#include "support/fpu_state.h"
#include "support/reference_rgb.h"
#include "support/stored_rgb_outputs.h"

namespace idsp_test {
namespace {

using idsp::kFormatRgb32;

constexpr RgbArithmetic kRounded = RgbArithmetic::kRounded;
constexpr RgbArithmetic kFloored = RgbArithmetic::kFloored;

// A root plain RGB row (scalar or MMX) with what its tests read of it.
struct RgbClass {
  const FactoryRow* row;
  const idsp::RgbLayout* layout;
  RgbArithmetic arithmetic;
  ReferenceModel model;
  ExtentOf extent;
};

std::vector<RgbClass> RgbRoots() {
  std::vector<RgbClass> classes;
  for (const FactoryRow* row : RowsWhere([](const FactoryRow& row) {
         return IsRoot(row) && WritesRgb(row) && row.kind == idsp::ConverterKind::kPlain;
       })) {
    classes.push_back({row, row->output->rgb, IsScalar(*row) ? kRounded : kFloored,
                       ModelOfRow(*row), ExtentOfRow(*row)});
  }
  return classes;
}

std::string TestNameOf(const ::testing::TestParamInfo<RgbClass>& info) {
  return RowName(*info.param.row);
}

std::unique_ptr<CIdsp> Make(const RgbClass& rgb) { return MakeRowConverter(*rgb.row); }

class RgbConverterTest : public ::testing::TestWithParam<RgbClass> {};

TEST_P(RgbConverterTest, ReportsItsOutputsCodeAndBitsPerPixel) {
  const RgbClass& rgb = GetParam();
  auto converter = Make(rgb);
  ASSERT_NE(converter, nullptr);
  EXPECT_EQ(converter->GetClassID(), rgb.row->output->code);
  const auto* asRgb = dynamic_cast<const CRgbConverter*>(converter.get());
  ASSERT_NE(asRgb, nullptr);
  const int32_t bitsPerPixel = StoredRgbOutputOf(*rgb.row->output).bitsPerPixel;
  EXPECT_EQ(asRgb->BitsPerPixel(), bitsPerPixel);
  EXPECT_EQ(rgb.row->output->bitsPerPixel, bitsPerPixel);
}

// Every size of the table (odd widths and heights, partial runs, lines left
// alone), progressive and interlaced chroma, padded and upward strides: the
// exact extent is written and nothing else, and each pixel matches the model.
TEST_P(RgbConverterTest, MatchesModelOnEverySizeStrideAndOffset) {
  const RgbClass& rgb = GetParam();
  auto converter = Make(rgb);
  CaseOptions options;
  options.interlaced = {0, 1};
  options.upwardDestination = true;
  ExpectMatchesModel(*converter, rgb.model, rgb.extent, StandardCases(options));
}

TEST_P(RgbConverterTest, MatchesModelOnLargeFrames) {
  const RgbClass& rgb = GetParam();
  auto converter = Make(rgb);
  ExpectMatchesModel(*converter, rgb.model, rgb.extent,
                     {{1921, 1081, 1922, 1925, 0, 0},
                      {1920, 1080, 1920, -1920, -45, 1},
                      {722, 579, 800, 730, INT_MAX, 1},
                      {722, 578, 800, 722, INT_MIN, 0}});
}

// The colour table: each row converted as a uniform frame of 19 x 3 (a whole
// run, a partial one with an odd last column, and a last line alone), every
// pixel checked against literal values.
struct Colour {
  int32_t y, u, v;
  RgbPixel rounded, floored;
  uint16_t word565Rounded, word565Floored, word555Rounded, word555Floored;
};

const Colour kColours[] = {
    {0, 128, 128, {0, 0, 0}, {0, 0, 0}, 0x0000, 0x0000, 0x0000, 0x0000},
    {255, 128, 128, {255, 255, 255}, {255, 255, 255}, 0xFFFF, 0xFFFF, 0x7FFF, 0x7FFF},
    {128, 128, 128, {128, 128, 128}, {128, 128, 128}, 0x8410, 0x8410, 0x4210, 0x4210},
    {100, 142, 128, {100, 95, 125}, {100, 95, 124}, 0x62EF, 0x62EF, 0x316F, 0x316F},
    {128, 255, 128, {128, 84, 255}, {128, 84, 255}, 0x82BF, 0x82BF, 0x415F, 0x415F},
    {128, 128, 255, {255, 37, 128}, {255, 37, 128}, 0xF930, 0xF930, 0x7C90, 0x7C90},
    {0, 0, 0, {0, 135, 0}, {0, 135, 0}, 0x0420, 0x0420, 0x0200, 0x0200},
    {255, 255, 255, {255, 121, 255}, {255, 120, 255}, 0xFBDF, 0xFBDF, 0x7DFF, 0x7DFF},
    {200, 60, 200, {255, 172, 80}, {255, 171, 79}, 0xFD6A, 0xFD49, 0x7EAA, 0x7EA9},
    {81, 90, 240, {238, 14, 14}, {238, 14, 13}, 0xE861, 0xE861, 0x7421, 0x7421},
    {145, 54, 34, {13, 238, 14}, {13, 237, 13}, 0x0F61, 0x0F61, 0x07A1, 0x07A1},
};

// The words a colour gives in the 16-bit outputs, in one arithmetic.
struct OutputWords {
  uint16_t rgb565, rgb555;
};

uint32_t ExpectedWord(const idsp::FormatDescriptor& output, const OutputWords& words) {
  if (strcmp(output.name, "RGB565") == 0) return words.rgb565;
  if (strcmp(output.name, "RGB555") == 0) return words.rgb555;
  ADD_FAILURE() << "no expected words for " << output.name;
  return 0;
}

// The bytes a pixel must hold; -1 for a byte the converter leaves alone.
// Byte-aligned pixels hold the channels where the layout puts them; words
// are the literal ones, little-endian.
std::vector<int32_t> ExpectedBytes(const RgbClass& rgb, const RgbPixel& pixel,
                                   const OutputWords& words) {
  std::vector<int32_t> bytes;
  if (rgb.layout->packedWord) {
    const uint32_t word = ExpectedWord(*rgb.row->output, words);
    for (int32_t i = 0; i < rgb.layout->bytesPerPixel; ++i) {
      bytes.push_back((word >> (8 * i)) & 0xFF);
    }
    return bytes;
  }
  const PixelBytes placed = ModelPixelBytes(pixel, *rgb.layout, rgb.arithmetic);
  for (int32_t i = 0; i < placed.size; ++i) {
    bytes.push_back(placed.written[i] ? placed.value[i] : -1);
  }
  return bytes;
}

// Converts a uniform 19 x 3 frame and checks every pixel's bytes; bytes the
// converter must leave alone keep the buffer's canary.
void ExpectUniformFrame(CIdsp& converter, const RgbClass& rgb, int32_t y, int32_t u, int32_t v,
                        int32_t lumaOffset, const std::vector<int32_t>& expected,
                        const std::string& what) {
  const FrameCase frame{19, 3, 20, 21, lumaOffset, 0};
  SourceFrame source(frame.width, frame.height, frame.srcStride, 3);
  source.FillY(static_cast<uint8_t>(y));
  source.FillU(static_cast<uint8_t>(u));
  source.FillV(static_cast<uint8_t>(v));
  const std::vector<uint8_t> out = Convert(converter, rgb.extent, frame, source);
  const DestinationBuffer untouched(rgb.extent(frame), GuardSide::kAfter);
  const int32_t bytesPerPixel = rgb.layout->bytesPerPixel;
  for (int32_t line = 0; line < frame.height; ++line) {
    for (int32_t x = 0; x < frame.width; ++x) {
      const size_t at = (line * frame.dstStride + x) * bytesPerPixel;
      for (int32_t i = 0; i < bytesPerPixel; ++i) {
        const int32_t want = expected[i] < 0 ? untouched.bytes()[at + i] : expected[i];
        ASSERT_EQ(out[at + i], want)
            << what << ", pixel " << x << " line " << line << " byte " << i;
      }
    }
  }
}

TEST_P(RgbConverterTest, ConvertsTheColourTable) {
  const RgbClass& rgb = GetParam();
  auto converter = Make(rgb);
  for (const Colour& colour : kColours) {
    const bool rounded = rgb.arithmetic == kRounded;
    const OutputWords words{rounded ? colour.word565Rounded : colour.word565Floored,
                            rounded ? colour.word555Rounded : colour.word555Floored};
    const std::vector<int32_t> expected =
        ExpectedBytes(rgb, rounded ? colour.rounded : colour.floored, words);
    ExpectUniformFrame(*converter, rgb, colour.y, colour.u, colour.v, 0, expected,
                       "Y " + std::to_string(colour.y) + " U " + std::to_string(colour.u) + " V " +
                           std::to_string(colour.v));
  }
}

// Grey pixels show the brightness alone: every channel is clamp(Y + offset),
// with the whole offset in every class.
TEST_P(RgbConverterTest, BrightensWithTheWholeOffset) {
  struct Sample {
    int32_t luma, lumaOffset, expected;
  };
  const Sample samples[] = {{100, 300, 255}, {100, -300, 0},      {100, 200, 255},   {100, -56, 44},
                            {100, 256, 255}, {0, 255, 255},       {255, -255, 0},    {130, -128, 2},
                            {200, 20, 220},  {100, INT_MAX, 255}, {100, INT_MIN, 0}, {17, 0, 17}};
  const RgbClass& rgb = GetParam();
  auto converter = Make(rgb);
  for (const Sample& sample : samples) {
    const int32_t grey = sample.expected;
    const RgbPixel pixel{grey, grey, grey};
    const uint16_t word565 =
        static_cast<uint16_t>((grey >> 3) | (grey >> 2) << 5 | (grey >> 3) << 11);
    const uint16_t word555 =
        static_cast<uint16_t>((grey >> 3) | (grey >> 3) << 5 | (grey >> 3) << 10);
    ExpectUniformFrame(
        *converter, rgb, sample.luma, 128, 128, sample.lumaOffset,
        ExpectedBytes(rgb, pixel, {word565, word555}),
        "luma " + std::to_string(sample.luma) + " offset " + std::to_string(sample.lumaOffset));
  }
}

// Which chroma row and column each pixel takes: U is distinct per row and V
// per column (so blue names the row and red the column, in every layout).
TEST_P(RgbConverterTest, SitesChromaRowsAndColumns) {
  struct Siting {
    int32_t height;
    int32_t interlaced;
    std::vector<int32_t> rows;  // per output line
  };
  const Siting sitings[] = {
      {8, 0, {0, 0, 1, 1, 2, 2, 3, 3}},
      {8, 1, {0, 1, 0, 1, 2, 3, 2, 3}},
      {10, 1, {0, 1, 0, 1, 2, 3, 2, 3, 4, 3}},  // row 5 would lie past the planes
      {6, 1, {0, 1, 0, 1, 2, 1}},
      {5, 1, {0, 1, 0, 1, 2}},
      {5, 0, {0, 0, 1, 1, 2}},
      {3, 1, {0, 1, 0}},
      {2, 1, {0, 0}},
      {1, 1, {0}},
  };
  const RgbClass& rgb = GetParam();
  auto converter = Make(rgb);
  const int32_t width = 19;  // chroma columns 0 to 9, the last one for pixel 18 alone
  const int32_t bytesPerPixel = rgb.layout->bytesPerPixel;
  for (const Siting& siting : sitings) {
    const FrameCase frame{width, siting.height, 20, width, 0, siting.interlaced};
    SourceFrame source(width, siting.height, frame.srcStride, 4);
    source.FillY(128);
    for (int32_t row = 0; row < source.chromaHeight(); ++row) {
      for (int32_t column = 0; column < source.chromaWidth(); ++column) {
        source.U(column, row) = static_cast<uint8_t>(40 + 30 * row);
        source.V(column, row) = static_cast<uint8_t>(60 + 15 * column);
      }
    }
    const std::vector<uint8_t> out = Convert(*converter, rgb.extent, frame, source);
    for (int32_t line = 0; line < siting.height; ++line) {
      for (int32_t x = 0; x < width; ++x) {
        const PixelBytes want = ModelPixelBytes(
            ModelRgbPixel(128, 40 + 30 * siting.rows[line], 60 + 15 * (x / 2), 0, rgb.arithmetic),
            *rgb.layout, rgb.arithmetic);
        const uint8_t* pixel = &out[(line * width + x) * bytesPerPixel];
        for (int32_t i = 0; i < want.size; ++i) {
          if (!want.written[i]) continue;
          ASSERT_EQ(pixel[i], want.value[i])
              << "height " << siting.height << " interlaced " << siting.interlaced << " line "
              << line << " pixel " << x << " byte " << i;
        }
      }
    }
  }
}

TEST_P(RgbConverterTest, EmptyFramesWriteNothingAndReturnZero) {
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

INSTANTIATE_TEST_SUITE_P(AllClasses, RgbConverterTest, ::testing::ValuesIn(RgbRoots()),
                         TestNameOf);

// The scalar loops write every pixel through the class's StorePixel: one call
// per pixel of the frame, block by block (upper-left, upper-right, lower-left,
// lower-right), runs left to right, line pairs top to bottom.
class RecordingConverter : public CRgbConverter {
 public:
  RecordingConverter() : CRgbConverter(idsp::kRgb32Output, kFormatRgb32) {}
  void StorePixel(int32_t luma16, int32_t blueTerm, int32_t, int32_t, int32_t,
                  uint8_t* out) override {
    stores.push_back({luma16, blueTerm, out});
  }
  struct Store {
    int32_t luma16;
    int32_t blueTerm;
    uint8_t* out;
  };
  std::vector<Store> stores;
};

TEST(RgbScalarWalk, StoresEveryPixelOnceInBlockOrder) {
  const int32_t width = 19, height = 5, dstStride = 20;
  SourceFrame source(width, height, 20, 6);
  for (int32_t line = 0; line < height; ++line) {
    for (int32_t x = 0; x < width; ++x) source.Y(x, line) = static_cast<uint8_t>(line * 40 + x);
  }
  std::vector<uint8_t> dst(dstStride * height * 4);
  RecordingConverter converter;
  const ProcParams params{0, 0};
  ASSERT_EQ(converter.Process(dst.data(), dstStride, source.y(), source.u(), source.v(), 20, width,
                              height, &params),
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
  ASSERT_EQ(converter.stores.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const int32_t x = expected[i].first, line = expected[i].second;
    EXPECT_EQ(converter.stores[i].out, dst.data() + (line * dstStride + x) * 4) << "store " << i;
    EXPECT_EQ(converter.stores[i].luma16, source.Y(x, line) * 16) << "store " << i;
  }
}

TEST(RgbScalarWalk, PixelQuadsStoreInOrderWithTheOffsetAndTheirChroma) {
  RecordingConverter converter;
  uint8_t out0[8], out1[8];
  const ProcParams params{-20, 0};
  // Only the low 8 bits of 0x128 (40) count; each luma value gets the offset.
  converter.ConvertPixelQuad(10, 20, 30, 0x128, 0, 0, out0, out1, 4, &params);
  converter.ConvertPixelQuadInterlaced(10, 20, 30, 0x128, 0, 0, 255, 255, out0, out1, 4, &params);
  uint8_t* const order[] = {out0, out0 + 4, out1, out1 + 4};
  const int32_t luma16[] = {0, 0, 160, 320};
  const int32_t blueTerm[] = {-3629, -3629, -3629, -3629, -3629, -3629, 3600, 3600};
  ASSERT_EQ(converter.stores.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(converter.stores[i].out, order[i % 4]) << "store " << i;
    EXPECT_EQ(converter.stores[i].luma16, luma16[i % 4]) << "store " << i;
    EXPECT_EQ(converter.stores[i].blueTerm, blueTerm[i]) << "store " << i;
  }
}

// The MMX loop hands each run to PackPixels through the virtual table in four
// calls: pixels 0-7 of the upper line, of the lower line, then pixels 8-15 of
// each, with brightened luma and the blue terms of chroma samples 0, 0, 1, 1
// and 2, 2, 3, 3 of the run's half.
class RecordingConverterMmx : public CRgb32ConverterMmx {
 public:
  void PackPixels(const uint8_t* luma, const idsp::Int16x4* blueLo, const idsp::Int16x4*,
                  const idsp::Int16x4*, const idsp::Int16x4*, const idsp::Int16x4* blueHi,
                  const idsp::Int16x4*, const idsp::Int16x4*, const idsp::Int16x4*,
                  uint8_t* out) override {
    Pack pack{{}, *blueLo, *blueHi, out};
    memcpy(pack.luma, luma, 8);
    packs.push_back(pack);
  }
  struct Pack {
    uint8_t luma[8];
    idsp::Int16x4 blueLo, blueHi;
    uint8_t* out;
  };
  std::vector<Pack> packs;
};

TEST(RgbMmxWalk, PacksEightPixelsPerCallInRunOrder) {
  SourceFrame source(16, 2, 16, 7);
  const uint8_t uSamples[8] = {0, 255, 128, 142, 142, 128, 255, 0};
  for (int32_t x = 0; x < 8; ++x) source.U(x, 0) = uSamples[x];
  for (int32_t line = 0; line < 2; ++line) {
    for (int32_t x = 0; x < 16; ++x) source.Y(x, line) = static_cast<uint8_t>(100 + 20 * line + x);
  }
  std::vector<uint8_t> dst(20 * 2 * 4);
  RecordingConverterMmx converter;
  const ProcParams params{-110, 0};
  ASSERT_EQ(
      converter.Process(dst.data(), 20, source.y(), source.u(), source.v(), 16, 16, 2, &params), 0);
  EXPECT_TRUE(MmxStateIsEmpty());
  ASSERT_EQ(converter.packs.size(), 4u);
  // Blue terms of U 0, 255, 128 and 142.
  const int16_t lo[4] = {-3629, -3629, 3600, 3600}, hi[4] = {0, 0, 396, 396};
  const int16_t lo2[4] = {396, 396, 0, 0}, hi2[4] = {3600, 3600, -3629, -3629};
  struct Expected {
    int32_t line, firstPixel;
    const int16_t* blueLo;
    const int16_t* blueHi;
  };
  const Expected expected[] = {{0, 0, lo, hi}, {1, 0, lo, hi}, {0, 8, lo2, hi2}, {1, 8, lo2, hi2}};
  for (size_t call = 0; call < 4; ++call) {
    const Expected& want = expected[call];
    const RecordingConverterMmx::Pack& pack = converter.packs[call];
    EXPECT_EQ(pack.out, dst.data() + (want.line * 20 + want.firstPixel) * 4) << "call " << call;
    for (int32_t i = 0; i < 8; ++i) {
      const int32_t luma = 100 + 20 * want.line + want.firstPixel + i - 110;
      EXPECT_EQ(pack.luma[i], luma < 0 ? 0 : luma) << "call " << call << " pixel " << i;
    }
    for (int32_t lane = 0; lane < 4; ++lane) {
      EXPECT_EQ(pack.blueLo.lane[lane], want.blueLo[lane]) << "call " << call;
      EXPECT_EQ(pack.blueHi.lane[lane], want.blueHi[lane]) << "call " << call;
    }
  }
}

}  // namespace
}  // namespace idsp_test
