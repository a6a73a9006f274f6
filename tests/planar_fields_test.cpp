/*
 * Tests the converters that split a planar frame into its two fields: in each plane the even
 * source lines come first and the odd lines follow. FieldsRoots picks the rows; the model tests
 * measure the output with PlanarCopyExtent, as the plain planar copy does, and the other tests
 * rely on literal line numbers or brightness values. A field has height / 2 luma lines and height
 * / 4 chroma rows, rounded down, so leftover lines stay unwritten and a frame of fewer than two
 * lines produces nothing.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "support/conversion_check.h"
#include "support/factory_rows.h"
#include "support/reference_planar.h"
#include "support/reference_planar_fields.h"

namespace idsp_test {
namespace {

// The root field-separating rows (scalar and MMX), each against its model.
std::vector<const FactoryRow*> FieldsRoots() {
  return RowsWhere([](const FactoryRow& row) {
    return IsRoot(row) && WritesPlanar(row) && row.kind == idsp::ConverterKind::kFields;
  });
}

class PlanarFieldsTest : public ::testing::TestWithParam<const FactoryRow*> {};

TEST_P(PlanarFieldsTest, MatchesModelOnEverySizeStrideAndOffset) {
  const FactoryRow& row = *GetParam();
  auto converter = MakeRowConverter(row);
  CaseOptions options;
  options.interlaced = {0, 1};
  ExpectMatchesModel(*converter, ModelOfRow(row), &PlanarCopyExtent, StandardCases(options));
}

TEST_P(PlanarFieldsTest, MatchesModelOnALargeFrame) {
  const FactoryRow& row = *GetParam();
  auto converter = MakeRowConverter(row);
  ExpectMatchesModel(*converter, ModelOfRow(row), &PlanarCopyExtent,
                     {{1921, 1081, 1922, 1925, 0, 0}, {1920, 1080, 1920, 1920, -45, 0}});
}

// The line mapping with literal line numbers, independent of any model. Each
// source line (chroma row) is filled with its own number, so every destination
// line shows which source line it holds; -1 marks a line left unwritten.
struct Mapping {
  int32_t height;
  std::vector<int> lumaLines;
  std::vector<int> chromaRows;
};

const Mapping kMappings[] = {
    {8, {0, 2, 4, 6, 1, 3, 5, 7}, {0, 2, 1, 3}},
    {6, {0, 2, 4, 1, 3, 5}, {0, 1, -1}},
    {5, {0, 2, 1, 3, -1}, {0, 1}},
    {4, {0, 2, 1, 3}, {0, 1}},
    {3, {0, 1, -1}, {-1}},
    {2, {0, 1}, {-1}},
    {1, {-1}, {}},
};

TEST_P(PlanarFieldsTest, WritesTheEvenLinesThenTheOddLines) {
  const FactoryRow& row = *GetParam();
  auto converter = MakeRowConverter(row);
  constexpr int32_t kWidth = 10;
  // 0xEE (238) lies outside the values the source uses, 0 to 7 for luma, 100 to 103 for U and 150
  // to 153 for V, so an untouched byte can't pass for a copied one.
  constexpr uint8_t kUnwritten = 0xEE;
  constexpr uint8_t kU = 100, kV = 150;  // chroma row r holds kU + r, kV + r
  for (const Mapping& mapping : kMappings) {
    SourceFrame source(kWidth, mapping.height, kWidth, 3);
    for (int32_t line = 0; line < source.height(); ++line) {
      for (int32_t x = 0; x < kWidth; ++x) source.Y(x, line) = static_cast<uint8_t>(line);
    }
    for (int32_t row = 0; row < source.chromaHeight(); ++row) {
      for (int32_t x = 0; x < source.chromaWidth(); ++x) {
        source.U(x, row) = static_cast<uint8_t>(kU + row);
        source.V(x, row) = static_cast<uint8_t>(kV + row);
      }
    }
    const int32_t chromaPitch = kWidth / 2;
    // Process runs straight on this prefilled buffer because the -1 entries need to find the fill
    // value still in place.
    std::vector<uint8_t> out(kWidth * mapping.height * 3 / 2 + 8, kUnwritten);
    const ProcParams params{0, 0};
    ASSERT_EQ(converter->Process(out.data(), kWidth, source.y(), source.u(), source.v(), kWidth,
                                 kWidth, mapping.height, &params),
              0);
    const auto expected = [](int line, uint8_t base) {
      return line < 0 ? kUnwritten : static_cast<uint8_t>(base + line);
    };
    const std::string where = RowName(row) + ", height " +
                              std::to_string(mapping.height) + ", line ";
    for (size_t line = 0; line < mapping.lumaLines.size(); ++line) {
      for (int32_t x = 0; x < kWidth; ++x) {
        ASSERT_EQ(out[line * kWidth + x], expected(mapping.lumaLines[line], 0))
            << where << line;
      }
    }
    const bool yv12 = ChromaOrderOf(*row.output) == ChromaOrder::kYv12;
    const uint8_t firstBase = yv12 ? kV : kU;
    const uint8_t secondBase = yv12 ? kU : kV;
    const size_t first = kWidth * mapping.height;
    // The second plane starts a quarter of the luma bytes after the first, rounded down: height 6
    // gives 60 and 75, height 5 gives 50 and 62.
    const size_t second = first + first / 4;
    for (size_t row = 0; row < mapping.chromaRows.size(); ++row) {
      for (int32_t x = 0; x < chromaPitch; ++x) {
        ASSERT_EQ(out[first + row * chromaPitch + x], expected(mapping.chromaRows[row], firstBase))
            << where << row << " of the first chroma plane";
        ASSERT_EQ(out[second + row * chromaPitch + x],
                  expected(mapping.chromaRows[row], secondBase))
            << where << row << " of the second chroma plane";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllClasses, PlanarFieldsTest, ::testing::ValuesIn(FieldsRoots()),
                         RowTestName);

// The whole offset is used by every class, the MMX ones included: 256 or more
// saturates, -256 or less clears.
TEST(PlanarFieldsBrightness, ClampsWithTheWholeOffsetInEveryClass) {
  struct Sample {
    uint8_t luma;
    int32_t lumaOffset;
    uint8_t expected;
  };
  // Cutting an offset to its low byte would turn 256 and -256 into 0: 10 + 256 must give 255, not
  // 10, and 255 - 256 must give 0, not 255.
  const Sample samples[] = {{240, 20, 255}, {100, 20, 120}, {10, 256, 255},  {100, -300, 0},
                            {130, -128, 2}, {0, 255, 255},  {200, 128, 255}, {255, -256, 0}};
  for (const FactoryRow* row : FieldsRoots()) {
    auto converter = MakeRowConverter(*row);
    for (const Sample& sample : samples) {
      // Four lines split without remainder into two luma lines and one chroma row per field, so
      // the whole output is written and can be checked byte by byte.
      SourceFrame source(12, 4, 12, 2);
      source.FillY(sample.luma);
      source.FillU(77);
      source.FillV(77);
      const FrameCase frame{12, 4, 12, 12, sample.lumaOffset, 0};
      const std::vector<uint8_t> out = Convert(*converter, &PlanarCopyExtent, frame, source);
      for (size_t i = 0; i < 48; ++i) {
        ASSERT_EQ(out[i], sample.expected) << RowName(*row) << " luma " << int(sample.luma)
                                           << " offset " << sample.lumaOffset << " byte " << i;
      }
      for (size_t i = 48; i < out.size(); ++i) {
        ASSERT_EQ(out[i], 77) << RowName(*row) << ": chroma never gets the offset";
      }
    }
  }
}

TEST(PlanarFields, TooSmallFramesWriteNothingAndReturnZero) {
  uint8_t canary[64];
  const uint8_t source[64] = {};
  const ProcParams params{10, 0};
  // A height of 1 counts as too small, since 1 / 2 leaves no line for either field.
  const int32_t sizes[][2] = {{4, 1}, {4, 0}, {4, -2}, {4, -8}, {0, 4}, {-1, 4}, {-8, 8}};
  for (const FactoryRow* row : FieldsRoots()) {
    auto converter = MakeRowConverter(*row);
    for (const auto& size : sizes) {
      memset(canary, 0xCC, sizeof canary);
      EXPECT_EQ(converter->Process(canary, 8, source, source, source, 8, size[0], size[1], &params),
                0);
      for (uint8_t byte : canary) {
        ASSERT_EQ(byte, 0xCC) << RowName(*row) << " " << size[0] << "x" << size[1];
      }
    }
  }
}

}  // namespace
}  // namespace idsp_test
