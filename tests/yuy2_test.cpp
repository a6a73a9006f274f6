#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "support/conversion_check.h"
#include "support/factory_rows.h"
#include "support/reference_yuy2.h"

namespace idsp_test {
namespace {

// The root YUY2 rows: the scalar and MMX packers, the scalar and SSE
// deinterlacers, each against its model.
std::vector<const FactoryRow*> Yuy2Roots(idsp::ConverterKind kind) {
  return RowsWhere(
      [kind](const FactoryRow& row) { return IsRoot(row) && WritesYuy2(row) && row.kind == kind; });
}

std::vector<const FactoryRow*> PlainRoots() { return Yuy2Roots(idsp::ConverterKind::kPlain); }
std::vector<const FactoryRow*> DeintRoots() {
  return Yuy2Roots(idsp::ConverterKind::kDeinterlacing);
}
std::vector<const FactoryRow*> AllRoots() {
  return RowsWhere([](const FactoryRow& row) {
    return IsRoot(row) && WritesYuy2(row) && !IsAdaptive(row);
  });
}

class Yuy2Test : public ::testing::TestWithParam<const FactoryRow*> {};

TEST_P(Yuy2Test, MatchesModelOnEverySizeStrideAndOffset) {
  const FactoryRow& row = *GetParam();
  auto converter = MakeRowConverter(row);
  CaseOptions options;
  options.heights.push_back(14);  // interlaced heights 6, 10, 14 end short of a chroma row
  options.widths.insert(options.widths.end(), {47, 48, 49});
  options.interlaced = {0, 1};
  options.sitings = {idsp::ChromaSiting::k420, idsp::ChromaSiting::k422};
  options.upwardDestination = true;
  ExpectMatchesModel(*converter, ModelOfRow(row), &Yuy2Extent, StandardCases(options));
}

TEST_P(Yuy2Test, MatchesModelOnLargeFrames) {
  auto converter = MakeRowConverter(*GetParam());
  ExpectMatchesModel(*converter, ModelOfRow(*GetParam()), &Yuy2Extent,
                     {{1921, 1081, 1922, 1925, 0, 0},
                      {1920, 1080, 1920, 1920, -45, 1},
                      {1920, 1082, 1920, 1920, 30, 1},
                      // Lines wider than the deinterlacer's row buffer of 8192
                      // pixels, which it converts in strips: the last strip
                      // odd and short of a block, or a single pixel.
                      {8237, 7, 8238, 8250, 25, 0},
                      {16385, 4, 16386, 16385, -20, 1},
                      {1921, 1081, 1922, 1925, -45, 1, idsp::ChromaSiting::k422},
                      {8237, 7, 8238, 8250, 25, 0, idsp::ChromaSiting::k422},
                      {16385, 4, 16386, 16385, -20, 1, idsp::ChromaSiting::k422}});
}

INSTANTIATE_TEST_SUITE_P(AllClasses, Yuy2Test, ::testing::ValuesIn(AllRoots()), RowTestName);

// The output bytes of one line.
const uint8_t* LineOf(const std::vector<uint8_t>& out, const FrameCase& frame, int32_t line) {
  return out.data() + 2 * line * frame.dstStride;
}

TEST(Yuy2, PixelPairsAreLumaUThenLumaV) {
  for (const FactoryRow* row : AllRoots()) {
    auto converter = MakeRowConverter(*row);
    SourceFrame source(2, 1, 2, 1);
    source.Y(0, 0) = 16;
    source.Y(1, 0) = 17;
    source.U(0, 0) = 100;
    source.V(0, 0) = 200;
    const std::vector<uint8_t> out = Convert(*converter, &Yuy2Extent, {2, 1, 2, 2, 0, 0}, source);
    EXPECT_EQ(out, (std::vector<uint8_t>{16, 100, 17, 200})) << RowName(*row);
  }
}

// An odd width ends with a pixel of its own: its luma and the last U sample,
// and nothing past it.
TEST(Yuy2, OddWidthEndsWithTheLastPixelsLumaAndU) {
  for (const FactoryRow* row : AllRoots()) {
    auto converter = MakeRowConverter(*row);
    SourceFrame source(5, 1, 6, 1);
    for (int32_t x = 0; x < 5; ++x) source.Y(x, 0) = static_cast<uint8_t>(1 + x);
    for (int32_t k = 0; k < 3; ++k) {
      source.U(k, 0) = static_cast<uint8_t>(10 + k);
      source.V(k, 0) = static_cast<uint8_t>(20 + k);
    }
    const std::vector<uint8_t> out = Convert(*converter, &Yuy2Extent, {5, 1, 6, 5, 0, 0}, source);
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 10, 2, 20, 3, 11, 4, 21, 5, 12})) << RowName(*row);
  }
}

const idsp::ChromaSiting kSitings[] = {idsp::ChromaSiting::k420, idsp::ChromaSiting::k422};

// A uniform frame comes out uniform: luma clamp(Y + lumaOffset, 0, 255) with
// the whole offset in every class, chroma unchanged.
TEST(Yuy2, BrightnessClampsWithTheWholeOffsetInEveryClass) {
  struct Sample {
    uint8_t luma;
    int32_t lumaOffset;
    uint8_t expected;
  };
  const Sample samples[] = {{16, 0, 16},    {250, 10, 255},  {5, -10, 0},   {100, 200, 255},
                            {100, -300, 0}, {100, 256, 255}, {0, 255, 255}, {255, -255, 0},
                            {130, -128, 2}, {200, 128, 255}, {10, 127, 137}};
  for (const FactoryRow* row : AllRoots()) {
    auto converter = MakeRowConverter(*row);
    for (const Sample& sample : samples) {
      for (idsp::ChromaSiting siting : kSitings) {
        SourceFrame source(40, 6, 40, 3, siting);
        source.FillY(sample.luma);
        source.FillU(60);
        source.FillV(200);
        const FrameCase frame{40, 6, 40, 40, sample.lumaOffset, 0, siting};
        const std::vector<uint8_t> out = Convert(*converter, &Yuy2Extent, frame, source);
        for (size_t i = 0; i < out.size(); i += 4) {
          ASSERT_EQ(out[i], sample.expected)
              << RowName(*row) << " luma " << int(sample.luma) << " offset " << sample.lumaOffset
              << " byte " << i << " " << frame.Describe();
          ASSERT_EQ(out[i + 1], 60) << RowName(*row) << " byte " << i + 1;
          ASSERT_EQ(out[i + 2], sample.expected) << RowName(*row) << " byte " << i + 2;
          ASSERT_EQ(out[i + 3], 200) << RowName(*row) << " byte " << i + 3;
        }
      }
    }
  }
}

// Which chroma row every output line takes. Interlaced frames whose height
// leaves 2 when divided by 4 end with a line whose row would lie past the
// planes; it takes the previous row of its field. In a 4:2:2 frame every
// line has its own row, interlaced or not.
TEST(Yuy2, ChromaRowOfEveryLine) {
  struct Siting {
    int32_t lines;
    int32_t interlaced;
    std::vector<int32_t> rows;
    idsp::ChromaSiting siting = idsp::ChromaSiting::k420;
  };
  constexpr idsp::ChromaSiting k422 = idsp::ChromaSiting::k422;
  const Siting sitings[] = {
      {6, 0, {0, 0, 1, 1, 2, 2}},       {8, 1, {0, 1, 0, 1, 2, 3, 2, 3}},
      {5, 0, {0, 0, 1, 1, 2}},          {5, 1, {0, 1, 0, 1, 2}},
      {6, 1, {0, 1, 0, 1, 2, 1}},       {2, 1, {0, 0}},
      {10, 1, {0, 1, 0, 1, 2, 3, 2, 3, 4, 3}}, {1, 1, {0}},
      {6, 0, {0, 1, 2, 3, 4, 5}, k422}, {6, 1, {0, 1, 2, 3, 4, 5}, k422},
      {5, 1, {0, 1, 2, 3, 4}, k422},    {1, 1, {0}, k422},
  };
  for (const FactoryRow* row : PlainRoots()) {
    auto converter = MakeRowConverter(*row);
    for (const Siting& siting : sitings) {
      SourceFrame source(4, siting.lines, 4, 4, siting.siting);
      for (int32_t row = 0; row < source.chromaHeight(); ++row) {
        for (int32_t k = 0; k < 2; ++k) {
          source.U(k, row) = static_cast<uint8_t>(10 + row);
          source.V(k, row) = static_cast<uint8_t>(100 + row);
        }
      }
      const FrameCase frame{4, siting.lines, 4, 4, 0, siting.interlaced, siting.siting};
      const std::vector<uint8_t> out = Convert(*converter, &Yuy2Extent, frame, source);
      for (int32_t line = 0; line < siting.lines; ++line) {
        const uint8_t* pixels = LineOf(out, frame, line);
        EXPECT_EQ(pixels[1], 10 + siting.rows[line])
            << RowName(*row) << " " << frame.Describe() << " line " << line;
        EXPECT_EQ(pixels[3], 100 + siting.rows[line])
            << RowName(*row) << " " << frame.Describe() << " line " << line;
      }
    }
  }
}

TEST(Yuy2, NegativeHeightConvertsTheSameFrameTopLineFirst) {
  for (const FactoryRow* row : AllRoots()) {
    auto converter = MakeRowConverter(*row);
    for (int32_t lines : {5, 6, 8}) {
      const SourceFrame source(17, lines, 18, 9);
      const FrameCase down{17, lines, 18, 19, 12, 1};
      FrameCase negative = down;
      negative.height = -lines;
      EXPECT_EQ(Convert(*converter, &Yuy2Extent, negative, source),
                Convert(*converter, &Yuy2Extent, down, source))
          << RowName(*row) << " height " << -lines;
    }
  }
}

TEST(Yuy2, EmptyFramesWriteNothingAndReturnZero) {
  uint8_t canary[64];
  const uint8_t source[64] = {};
  const ProcParams params{10, 1};
  for (const FactoryRow* row : AllRoots()) {
    auto converter = MakeRowConverter(*row);
    for (int32_t width : {0, -1, -16}) {
      memset(canary, 0xCC, sizeof canary);
      EXPECT_EQ(converter->Process(canary, 8, source, source, source, 8, width, 4, &params), 0);
      for (uint8_t byte : canary) ASSERT_EQ(byte, 0xCC) << RowName(*row) << " width " << width;
    }
    for (int32_t height : {0, INT32_MIN}) {
      memset(canary, 0xCC, sizeof canary);
      EXPECT_EQ(converter->Process(canary, 8, source, source, source, 8, 4, height, &params), 0);
      for (uint8_t byte : canary) ASSERT_EQ(byte, 0xCC) << RowName(*row) << " height " << height;
    }
  }
}

// The blend of one luma sample from the lines above, at and below it. The
// scalar class brightens the three samples and rounds (p + 2m + q + 2) / 4;
// the SSE class nests rounding averages and brightens the result.
TEST(Yuy2Deint, BlendOfOneSample) {
  struct Blend {
    uint8_t above, own, below;
    int32_t lumaOffset;
    uint8_t scalar, sse;
  };
  const Blend blends[] = {{0, 0, 255, 0, 64, 64},        {0, 255, 0, 0, 128, 128},
                          {10, 20, 40, 0, 23, 23},       {0, 0, 1, 0, 0, 1},
                          {1, 0, 0, 0, 0, 1},            {0, 0, 40, -20, 5, 0},
                          {250, 250, 250, 10, 255, 255}, {100, 100, 100, 300, 255, 255},
                          {200, 100, 0, -128, 18, 0},    {40, 60, 250, 200, 251, 255}};
  for (const FactoryRow* row : DeintRoots()) {
    auto converter = MakeRowConverter(*row);
    const bool sse = !IsScalar(*row);
    for (const Blend& blend : blends) {
      SourceFrame source(20, 8, 20, 5);
      for (int32_t x = 0; x < 20; ++x) {
        source.Y(x, 2) = blend.above;
        source.Y(x, 3) = blend.own;
        source.Y(x, 4) = blend.below;
      }
      const FrameCase frame{20, 8, 20, 20, blend.lumaOffset, 0};
      const std::vector<uint8_t> out = Convert(*converter, &Yuy2Extent, frame, source);
      const uint8_t* line = LineOf(out, frame, 3);
      for (int32_t x = 0; x < 20; ++x) {
        ASSERT_EQ(line[2 * x], sse ? blend.sse : blend.scalar)
            << RowName(*row) << " " << int(blend.above) << ", " << int(blend.own) << ", "
            << int(blend.below) << " offset " << blend.lumaOffset << " pixel " << x;
      }
    }
  }
}

TEST(Yuy2Deint, OneWhiteLineSpreadsToItsNeighbours) {
  for (const FactoryRow* row : DeintRoots()) {
    auto converter = MakeRowConverter(*row);
    SourceFrame source(24, 8, 24, 6);
    source.FillY(0);
    for (int32_t x = 0; x < 24; ++x) source.Y(x, 3) = 255;
    const FrameCase frame{24, 8, 24, 24, 0, 0};
    const std::vector<uint8_t> out = Convert(*converter, &Yuy2Extent, frame, source);
    const uint8_t expected[8] = {0, 0, 64, 128, 64, 0, 0, 0};
    for (int32_t line = 0; line < 8; ++line) {
      for (int32_t x = 0; x < 24; ++x) {
        ASSERT_EQ(LineOf(out, frame, line)[2 * x], expected[line])
            << RowName(*row) << " line " << line << " pixel " << x;
      }
    }
  }
}

// Which lines are copied and which blended, for every small and odd height.
// Luma lines and chroma rows alternate between 0 and 200, so a copied line or
// row reads 0 or 200 and a blended one 100. The first and the last line are
// copied, every line between them blended; line pair k takes chroma row k,
// blended only when rows k - 1 and k + 1 both exist. A 4:2:2 frame's chroma
// has the luma's line structure: each line's own row, copied or blended as
// its luma is.
TEST(Yuy2Deint, LinesCopiedAndBlendedAtEveryHeight) {
  struct Structure {
    int32_t lines;
    std::vector<uint8_t> luma;
    std::vector<uint8_t> chroma;
  };
  const Structure structures[] = {
      {1, {0}, {0}},
      {2, {0, 200}, {0, 0}},
      {3, {0, 100, 0}, {0, 0, 200}},
      {4, {0, 100, 100, 200}, {0, 0, 200, 200}},
      {5, {0, 100, 100, 100, 0}, {0, 0, 100, 100, 0}},
      {6, {0, 100, 100, 100, 100, 200}, {0, 0, 100, 100, 0, 0}},
      {7, {0, 100, 100, 100, 100, 100, 0}, {0, 0, 100, 100, 100, 100, 200}},
      {8, {0, 100, 100, 100, 100, 100, 100, 200}, {0, 0, 100, 100, 100, 100, 200, 200}},
  };
  for (const FactoryRow* row : DeintRoots()) {
    auto converter = MakeRowConverter(*row);
    for (const Structure& structure : structures) {
      for (idsp::ChromaSiting siting : kSitings) {
        const bool perLine = siting == idsp::ChromaSiting::k422;
        SourceFrame source(18, structure.lines, 18, 7, siting);
        for (int32_t line = 0; line < structure.lines; ++line) {
          for (int32_t x = 0; x < 18; ++x) source.Y(x, line) = (line & 1) ? 200 : 0;
        }
        for (int32_t row = 0; row < source.chromaHeight(); ++row) {
          for (int32_t k = 0; k < 9; ++k) source.U(k, row) = source.V(k, row) = (row & 1) ? 200 : 0;
        }
        const FrameCase frame{18, structure.lines, 18, 18, 0, 0, siting};
        const std::vector<uint8_t> out = Convert(*converter, &Yuy2Extent, frame, source);
        const std::vector<uint8_t>& chroma = perLine ? structure.luma : structure.chroma;
        for (int32_t line = 0; line < structure.lines; ++line) {
          const uint8_t* pixels = LineOf(out, frame, line);
          for (int32_t x = 0; x < 18; ++x) {
            const std::string where = RowName(*row) + " " + frame.Describe() + " line " +
                                      std::to_string(line) + " pixel " + std::to_string(x);
            ASSERT_EQ(pixels[2 * x], structure.luma[line]) << where;
            ASSERT_EQ(pixels[2 * x + 1], chroma[line]) << where;
          }
        }
      }
    }
  }
}

// The blend of one chroma sample of a 4:2:2 frame from the rows above, at and
// below it: the luma's arithmetic without the brightness, whatever the
// offset. The scalar class rounds (p + 2m + q + 2) / 4, the SSE class nests
// rounding averages.
TEST(Yuy2Deint, ChromaOfA422FrameIsBlendedAsLumaWithoutBrightness) {
  struct Blend {
    uint8_t above, own, below;
    uint8_t scalar, sse;
  };
  const Blend blends[] = {{0, 0, 255, 64, 64},     {0, 255, 0, 128, 128}, {10, 20, 40, 23, 23},
                          {0, 0, 1, 0, 1},         {1, 0, 0, 0, 1},       {255, 255, 254, 255, 255},
                          {200, 100, 0, 100, 100}, {1, 2, 2, 2, 2}};
  for (const FactoryRow* row : DeintRoots()) {
    auto converter = MakeRowConverter(*row);
    const bool sse = !IsScalar(*row);
    for (const Blend& blend : blends) {
      for (int32_t lumaOffset : {0, -128, 200}) {
        SourceFrame source(20, 8, 20, 5, idsp::ChromaSiting::k422);
        for (int32_t k = 0; k < 10; ++k) {
          source.U(k, 2) = blend.above;
          source.U(k, 3) = blend.own;
          source.U(k, 4) = blend.below;
          source.V(k, 2) = blend.below;
          source.V(k, 3) = blend.own;
          source.V(k, 4) = blend.above;
        }
        const FrameCase frame{20, 8, 20, 20, lumaOffset, 1, idsp::ChromaSiting::k422};
        const std::vector<uint8_t> out = Convert(*converter, &Yuy2Extent, frame, source);
        const uint8_t* line = LineOf(out, frame, 3);
        for (int32_t x = 0; x < 20; ++x) {
          ASSERT_EQ(line[2 * x + 1], sse ? blend.sse : blend.scalar)
              << RowName(*row) << " " << int(blend.above) << ", " << int(blend.own) << ", "
              << int(blend.below) << " offset " << lumaOffset << " pixel " << x;
        }
      }
    }
  }
}

}  // namespace
}  // namespace idsp_test
