/*
 * Tests the converters that deinterlace a planar frame into a planar output by blending an
 * interior line with its neighbours above and below, while the first and last line of a plane are
 * copied. DeintRoots supplies the rows, and VariantOf tells which expected values a row must meet,
 * since the scalar and MMX blends round differently and apply the luma offset at different points.
 * Beside the comparison with a model, literal tests pin down which lines are blended and what a
 * blended sample becomes. Luma takes the offset on copied lines too; chroma does not take it.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "support/conversion_check.h"
#include "support/factory_rows.h"
#include "support/reference_planar_deint.h"

namespace idsp_test {
namespace {

// The root deinterlacing planar rows (scalar and MMX), each against its model.
std::vector<const FactoryRow*> DeintRoots() {
  return RowsWhere([](const FactoryRow& row) {
    return IsRoot(row) && WritesPlanar(row) && row.kind == idsp::ConverterKind::kDeinterlacing;
  });
}

BlendVariant VariantOf(const FactoryRow& row) {
  // A row that is not scalar counts as MMX. That fits the rows DeintRoots returns; a row of
  // another kind added there would be held to the MMX values.
  return IsScalar(row) ? BlendVariant::kScalar : BlendVariant::kMmx;
}

class PlanarDeintTest : public ::testing::TestWithParam<const FactoryRow*> {};

TEST_P(PlanarDeintTest, MatchesModelOnEverySizeStrideAndOffset) {
  const FactoryRow& row = *GetParam();
  auto converter = MakeRowConverter(row);
  CaseOptions options;
  options.interlaced = {0, 1};
  ExpectMatchesModel(*converter, ModelOfRow(row), &PlanarDeintExtent, StandardCases(options));
}

TEST_P(PlanarDeintTest, MatchesModelOnALargeFrame) {
  const FactoryRow& row = *GetParam();
  auto converter = MakeRowConverter(row);
  ExpectMatchesModel(*converter, ModelOfRow(row), &PlanarDeintExtent,
                     {{1921, 1081, 1922, 1925, 0, 0}, {1920, 1080, 1920, 1920, -45, 0}});
}

// Which lines of each plane are blended: source lines alternate between 0 and
// 200, so a copied line keeps 0 or 200 and a blended one becomes 100 in both
// variants. 'C' is a copied line, 'B' a blended one. A plane of 1 or 2 lines
// has no line with both neighbours inside it and is only copied.
struct LinePattern {
  int32_t height;
  // One letter per line of the plane. Chroma has height / 2 letters, so height 1 has none and
  // height 6 has three, CBC.
  const char* luma;
  const char* chroma;
};

// The blend is (0 + 2 * 200 + 0) / 4 = 100 on an odd line and (200 + 2 * 0 + 200) / 4 = 100 on an
// even one. Neither leaves a remainder, so rounding can't tell the variants apart here.
const LinePattern kLinePatterns[] = {
    {1, "C", ""},        {2, "CC", "C"},      {3, "CBC", "C"},        {4, "CBBC", "CC"},
    {5, "CBBBC", "CC"},  {6, "CBBBBC", "CBC"}, {7, "CBBBBBC", "CBC"}, {8, "CBBBBBBC", "CBBC"},
    {9, "CBBBBBBBC", "CBBC"},
};

// Checks one plane of out from byte start, over as many lines as pattern has letters; an empty
// pattern checks nothing. A failed ASSERT_EQ leaves this helper only, so the caller still goes on
// to its next plane.
void ExpectPattern(const std::vector<uint8_t>& out, size_t start, int32_t pitch, int32_t width,
                   const char* pattern, const std::string& where) {
  for (int32_t line = 0; pattern[line] != '\0'; ++line) {
    const uint8_t expected = pattern[line] == 'B' ? 100 : (line % 2 ? 200 : 0);
    for (int32_t x = 0; x < width; ++x) {
      ASSERT_EQ(out[start + line * pitch + x], expected) << where << ", line " << line;
    }
  }
}

TEST_P(PlanarDeintTest, BlendsExactlyTheLinesWithBothNeighboursInThePlane) {
  const FactoryRow& row = *GetParam();
  auto converter = MakeRowConverter(row);
  constexpr int32_t kWidth = 18;  // chroma planes 9 wide: a block and a staged sample
  for (const LinePattern& pattern : kLinePatterns) {
    SourceFrame source(kWidth, pattern.height, kWidth, 4);
    const auto alternate = [](int32_t line) { return static_cast<uint8_t>(line % 2 ? 200 : 0); };
    for (int32_t line = 0; line < source.height(); ++line) {
      for (int32_t x = 0; x < kWidth; ++x) source.Y(x, line) = alternate(line);
    }
    // This row hides the FactoryRow of the same name until the loop ends; RowName(row) further
    // down means the factory row again.
    for (int32_t row = 0; row < source.chromaHeight(); ++row) {
      for (int32_t x = 0; x < source.chromaWidth(); ++x) {
        source.U(x, row) = alternate(row);
        source.V(x, row) = alternate(row);
      }
    }
    const FrameCase frame{kWidth, pattern.height, kWidth, kWidth, 0, 0};
    const std::vector<uint8_t> out = Convert(*converter, &PlanarDeintExtent, frame, source);
    const std::string where = RowName(row) + ", height " + std::to_string(pattern.height);
    const int32_t chromaLines = pattern.height / 2;
    // The second chroma plane follows the first after height / 2 lines of 9 samples. Height 5 puts
    // them at 90 and 108, which is not a quarter of the luma bytes apart.
    const size_t first = kWidth * pattern.height;
    ExpectPattern(out, 0, kWidth, kWidth, pattern.luma, where + ", luma");
    ExpectPattern(out, first, kWidth / 2, kWidth / 2, pattern.chroma, where + ", first chroma");
    ExpectPattern(out, first + kWidth / 2 * chromaLines, kWidth / 2, kWidth / 2, pattern.chroma,
                  where + ", second chroma");
  }
}

INSTANTIATE_TEST_SUITE_P(AllClasses, PlanarDeintTest, ::testing::ValuesIn(DeintRoots()),
                         RowTestName);

// One interior sample from the lines above (p), at (m) and below (q), in each
// variant. The MMX blend truncates its quarter terms and applies the offset
// once, to the blended value, exactly for every offset.
TEST(PlanarDeintBlend, ScalarAndMmxResultsForOneInteriorSample) {
  struct Blend {
    uint8_t p, m, q;
    int32_t lumaOffset;
    uint8_t scalar, mmx;
  };
  // The scalar blend brightens and clamps the three samples first, then blends with rounding: 10,
  // 20, 40 at offset -20 become 0, 0, 20, and 20 / 4 = 5. The MMX blend comes first, 2 + 10 + 10 =
  // 22, and the offset then leaves 2. With offset 0 the same samples show the rounding alone: 90 /
  // 4 = 22.5 gives 23 against 22.
  const Blend blends[] = {
      {10, 20, 40, 0, 23, 22},      {10, 20, 40, 10, 33, 32},     {10, 20, 40, -20, 5, 2},
      {3, 0, 3, 0, 2, 0},           {103, 103, 103, 0, 103, 102}, {255, 255, 255, 0, 255, 253},
      {128, 128, 128, 0, 128, 128}, {100, 100, 100, 300, 255, 255}, {100, 100, 100, 156, 255, 255},
      {200, 200, 200, -300, 0, 0},
  };
  constexpr int32_t kWidth = 9;
  for (const FactoryRow* row : DeintRoots()) {
    auto converter = MakeRowConverter(*row);
    for (const Blend& blend : blends) {
      SourceFrame source(kWidth, 3, kWidth + 1, 5);
      for (int32_t x = 0; x < kWidth; ++x) {
        source.Y(x, 0) = blend.p;
        source.Y(x, 1) = blend.m;
        source.Y(x, 2) = blend.q;
      }
      const FrameCase frame{kWidth, 3, kWidth + 1, kWidth, blend.lumaOffset, 0};
      const std::vector<uint8_t> out = Convert(*converter, &PlanarDeintExtent, frame, source);
      const uint8_t expected = VariantOf(*row) == BlendVariant::kScalar ? blend.scalar : blend.mmx;
      for (int32_t x = 0; x < kWidth; ++x) {
        ASSERT_EQ(out[kWidth + x], expected)
            << RowName(*row) << " p " << int(blend.p) << " m " << int(blend.m) << " q "
            << int(blend.q) << " offset " << blend.lumaOffset << " sample " << x;
      }
    }
  }
}

// Every combination of the three samples an interior sample is blended from,
// at offsets across the whole range: a line of 65536 samples holds every
// pair of the lines above and below, and the middle line takes each value.
// Extents are checked elsewhere, so a plain buffer serves.
TEST(PlanarDeintBlend, MatchesModelForEverySampleTriple) {
  constexpr int32_t kWidth = 1 << 16;
  for (const FactoryRow* row : DeintRoots()) {
    if (row->output != &idsp::kYv12Output) continue;
    auto converter = MakeRowConverter(*row);
    SourceFrame source(kWidth, 3, kWidth, 7);
    for (int32_t x = 0; x < kWidth; ++x) {
      // The low byte of x goes above and the high byte below: x = 0x1234 gives 0x34 and 0x12, so
      // the 65536 columns hold each pair once.
      source.Y(x, 0) = static_cast<uint8_t>(x);
      source.Y(x, 2) = static_cast<uint8_t>(x >> 8);
    }
    std::vector<uint8_t> out(PlanarDeintExtent({kWidth, 3, kWidth, kWidth, 0, 0}).size);
    for (int32_t m = 0; m < 256; ++m) {
      for (int32_t x = 0; x < kWidth; ++x) source.Y(x, 1) = static_cast<uint8_t>(m);
      for (int32_t lumaOffset : {-256, -128, -20, 0, 50, 255}) {
        const ProcParams params{lumaOffset, 0};
        converter->Process(out.data(), kWidth, source.y(), source.u(), source.v(), kWidth, kWidth,
                           3, &params);
        for (int32_t x = 0; x < kWidth; ++x) {
          const uint8_t p = source.Y(x, 0), q = source.Y(x, 2);
          ASSERT_EQ(out[kWidth + x],
                    ModelBlend(p, static_cast<uint8_t>(m), q, lumaOffset, VariantOf(*row)))
              << RowName(*row) << " p " << int(p) << " m " << m << " q " << int(q) << " offset "
              << lumaOffset;
        }
      }
    }
  }
}

// Uniform planes: the offset reaches luma only, and the MMX blend's
// truncation shows on interior lines alone.
TEST(PlanarDeintBlend, UniformPlanes) {
  struct Uniform {
    uint8_t luma, chroma;
    int32_t lumaOffset;
    BlendVariant variant;
    uint8_t lumaEdge, lumaInterior, chromaEdge, chromaInterior;
  };
  // The variants can differ when a value does not divide by four: 90 blends to 22 + 45 + 22 = 89
  // in MMX and to 90 in scalar, so interior luma at offset 50 is 139 against 140. 92 gives 23 + 46
  // + 23 = 92 and both agree.
  const Uniform uniforms[] = {
      {255, 255, 0, BlendVariant::kScalar, 255, 255, 255, 255},
      {255, 255, 0, BlendVariant::kMmx, 255, 253, 255, 253},
      {92, 92, 50, BlendVariant::kScalar, 142, 142, 92, 92},
      {92, 92, 50, BlendVariant::kMmx, 142, 142, 92, 92},
      {90, 90, 50, BlendVariant::kScalar, 140, 140, 90, 90},
      {90, 90, 50, BlendVariant::kMmx, 140, 139, 90, 89},
      {17, 201, -300, BlendVariant::kMmx, 0, 0, 201, 201},
  };
  constexpr int32_t kWidth = 17, kHeight = 10;
  for (const FactoryRow* row : DeintRoots()) {
    auto converter = MakeRowConverter(*row);
    for (const Uniform& uniform : uniforms) {
      if (uniform.variant != VariantOf(*row)) continue;
      SourceFrame source(kWidth, kHeight, kWidth + 1, 6);
      source.FillY(uniform.luma);
      source.FillU(uniform.chroma);
      source.FillV(uniform.chroma);
      const FrameCase frame{kWidth, kHeight, kWidth + 1, kWidth, uniform.lumaOffset, 0};
      const std::vector<uint8_t> out = Convert(*converter, &PlanarDeintExtent, frame, source);
      const std::string where = RowName(*row) + " luma " + std::to_string(uniform.luma) +
                                " offset " + std::to_string(uniform.lumaOffset);
      for (int32_t line = 0; line < kHeight; ++line) {
        const bool edge = line == 0 || line == kHeight - 1;
        for (int32_t x = 0; x < kWidth; ++x) {
          ASSERT_EQ(out[line * kWidth + x], edge ? uniform.lumaEdge : uniform.lumaInterior)
              << where << ", luma line " << line;
        }
      }
      constexpr int32_t kChromaWidth = kWidth / 2, kChromaLines = kHeight / 2;
      for (int32_t line = 0; line < 2 * kChromaLines; ++line) {
        const int32_t planeLine = line % kChromaLines;
        const bool edge = planeLine == 0 || planeLine == kChromaLines - 1;
        for (int32_t x = 0; x < kChromaWidth; ++x) {
          ASSERT_EQ(out[kWidth * kHeight + line * kChromaWidth + x],
                    edge ? uniform.chromaEdge : uniform.chromaInterior)
              << where << ", chroma line " << line;
        }
      }
    }
  }
}

TEST(PlanarDeint, EmptyFramesWriteNothingAndReturnZero) {
  uint8_t canary[64];
  const uint8_t source[64] = {};
  const ProcParams params{10, 0};
  // The width is empty in the first three pairs and the height in the last three. The other side
  // is positive each time, so either one must stop the conversion alone.
  const int32_t sizes[][2] = {{0, 6}, {-1, 6}, {-8, 8}, {8, 0}, {8, -1}, {8, -6}};
  for (const FactoryRow* row : DeintRoots()) {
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
