/*
 * Tests the converters that copy a planar frame to a planar output and add a brightness offset to
 * luma alone. CopyRoots picks the factory rows; the tests build a converter for a row and run it
 * through ExpectMatchesModel or Convert with a FrameCase, or call Process directly on their own
 * buffers. The parameterized tests compare with a model, the others with literal values or with a
 * second conversion. A FrameCase reads as width, height, source stride, destination stride, luma
 * offset and interlaced flag.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "support/conversion_check.h"
#include "support/factory_rows.h"
#include "support/make_converter.h"
#include "support/reference_planar.h"

namespace idsp_test {
namespace {

// The root planar copy rows (scalar and MMX), each against its model.
std::vector<const FactoryRow*> CopyRoots() {
  return RowsWhere([](const FactoryRow& row) {
    return IsRoot(row) && WritesPlanar(row) && row.kind == idsp::ConverterKind::kPlain;
  });
}

class PlanarCopyTest : public ::testing::TestWithParam<const FactoryRow*> {};

TEST_P(PlanarCopyTest, MatchesModelOnEverySizeStrideAndOffset) {
  const FactoryRow& row = *GetParam();
  auto converter = MakeRowConverter(row);
  CaseOptions options;
  // Both flag values go against the same model, so a converter whose output depended on the flag
  // would fail.
  options.interlaced = {0, 1};
  ExpectMatchesModel(*converter, ModelOfRow(row), &PlanarCopyExtent, StandardCases(options));
}

TEST_P(PlanarCopyTest, MatchesModelOnALargeFrame) {
  const FactoryRow& row = *GetParam();
  auto converter = MakeRowConverter(row);
  ExpectMatchesModel(*converter, ModelOfRow(row), &PlanarCopyExtent,
                     {{1921, 1081, 1922, 1925, 0, 0}, {1920, 1080, 1920, 1920, -45, 0}});
}

INSTANTIATE_TEST_SUITE_P(AllClasses, PlanarCopyTest, ::testing::ValuesIn(CopyRoots()),
                         RowTestName);

// The layout with literal offsets, independent of any model: luma at 0, the
// first chroma plane after it, the second a quarter of the luma bytes later.
TEST(PlanarCopyLayout, PlaneStartsAndRows) {
  // At width 8 the luma takes 8 * height bytes: height 5 gives 40, a quarter of that is 10, so the
  // second chroma plane starts at 50.
  struct Layout {
    int32_t height;
    size_t firstChroma;
    size_t secondChroma;
  };
  for (const Layout& layout : {Layout{4, 32, 40}, Layout{5, 40, 50}}) {
    for (const FactoryRow* row : CopyRoots()) {
      // The checks below expect V (3) in the first chroma plane and U (2) in the second, so rows
      // with another output are left out.
      if (row->output != &idsp::kYv12Output) continue;
      auto converter = MakeRowConverter(*row);
      SourceFrame source(8, layout.height, 8, 1);
      source.FillY(1);
      source.FillU(2);
      source.FillV(3);
      const FrameCase frame{8, layout.height, 8, 8, 0, 0};
      const std::vector<uint8_t> out = Convert(*converter, &PlanarCopyExtent, frame, source);
      ASSERT_EQ(out.size(), layout.secondChroma + 8);
      // Two chroma rows of 4 samples at pitch 4 in each chroma plane.
      for (size_t i = 0; i < out.size(); ++i) {
        // At height 5 the first chroma plane's 8 bytes end at 48 while the second plane starts at
        // 50; bytes 48 and 49 match no branch and go unchecked.
        if (i < 8u * layout.height) {
          ASSERT_EQ(out[i], 1) << "luma byte " << i;
        } else if (i >= layout.firstChroma && i < layout.firstChroma + 8) {
          ASSERT_EQ(out[i], 3) << "V byte " << i << ", height " << layout.height;
        } else if (i >= layout.secondChroma) {
          ASSERT_EQ(out[i], 2) << "U byte " << i << ", height " << layout.height;
        }
      }
    }
  }
}

TEST(PlanarCopyBrightness, ClampsWithTheWholeOffsetInEveryClass) {
  struct Sample {
    uint8_t luma;
    int32_t lumaOffset;
    uint8_t expected;
  };
  // Offsets beyond the signed byte range show whether the full value is used: 10 + 256 must give
  // 255, where an offset cut to its low byte would be 0 and leave 10.
  const Sample samples[] = {{240, 20, 255}, {100, 20, 120}, {100, -300, 0}, {10, 256, 255},
                            {200, 128, 255}, {100, -128, 0}, {130, -128, 2}, {0, 255, 255}};
  for (const FactoryRow* row : CopyRoots()) {
    auto converter = MakeRowConverter(*row);
    for (const Sample& sample : samples) {
      SourceFrame source(12, 2, 12, 2);
      source.FillY(sample.luma);
      source.FillU(77);
      const FrameCase frame{12, 2, 12, 12, sample.lumaOffset, 0};
      const std::vector<uint8_t> out = Convert(*converter, &PlanarCopyExtent, frame, source);
      EXPECT_EQ(out[11], sample.expected) << RowName(*row) << " luma " << int(sample.luma)
                                          << " offset " << sample.lumaOffset;
      // Luma takes 12 * 2 = 24 bytes and each chroma plane 6, so U starts at 24, or at 30 when V
      // comes first.
      const size_t uPlane = ChromaOrderOf(*row->output) == ChromaOrder::kYv12 ? 24 + 6 : 24;
      EXPECT_EQ(out[uPlane], 77) << RowName(*row) << ": chroma never gets the offset";
    }
  }
}

TEST(PlanarCopy, EmptyFramesWriteNothingAndReturnZero) {
  uint8_t canary[64];
  const uint8_t source[64] = {};
  const ProcParams params{10, 0};
  for (const FactoryRow* row : CopyRoots()) {
    auto converter = MakeRowConverter(*row);
    // Each size stands in turn for the width and the height while the other stays at 4, so one
    // empty dimension must be enough to stop the conversion.
    for (int32_t size : {0, -1, -8}) {
      memset(canary, 0xCC, sizeof canary);
      EXPECT_EQ(converter->Process(canary, 8, source, source, source, 8, size, 4, &params), 0);
      EXPECT_EQ(converter->Process(canary, 8, source, source, source, 8, 4, size, &params), 0);
      for (uint8_t byte : canary) ASSERT_EQ(byte, 0xCC) << RowName(*row) << " size " << size;
    }
  }
}

// A host may brighten a frame in place, its output planes over the source
// planes: every class then writes what it writes into a separate buffer. A
// wide kernel that ends a line by running its last block again over bytes it
// already wrote would brighten those twice.
TEST(PlanarCopy, InPlaceWritesWhatASeparateBufferGets) {
  constexpr int32_t kWidth = 45, kHeight = 6, kPitch = 48;
  constexpr size_t kLuma = size_t{kPitch} * kHeight, kChroma = size_t{kPitch / 2} * (kHeight / 2);
  std::vector<uint8_t> frame(kLuma + 2 * kChroma);
  uint32_t seed = 12345;
  for (uint8_t& byte : frame) byte = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  const std::vector<const FactoryRow*> rows = RowsWhere([](const FactoryRow& row) {
    return WritesPlanar(row) && row.kind == idsp::ConverterKind::kPlain && MachineRuns(row);
  });
  for (const FactoryRow* row : rows) {
    auto converter = MakeRowConverter(*row);
    for (int32_t lumaOffset : {37, -45, 0}) {
      const ProcParams params{lumaOffset, 0};
      // Each chroma source where the output plane it goes to lies.
      const bool vFirst = ChromaOrderOf(*row->output) == ChromaOrder::kYv12;
      // With kLuma 288 and kChroma 72 the chroma planes start at 288 and 360. Giving U and V the
      // starts that the output order assigns them makes each plane overlap itself exactly, not the
      // other chroma plane.
      const size_t u = vFirst ? kLuma + kChroma : kLuma, v = vFirst ? kLuma : kLuma + kChroma;
      std::vector<uint8_t> expected(frame.size(), 0);
      converter->Process(expected.data(), kPitch, frame.data(), frame.data() + u, frame.data() + v,
                         kPitch, kWidth, kHeight, &params);
      std::vector<uint8_t> inPlace = frame;
      converter->Process(inPlace.data(), kPitch, inPlace.data(), inPlace.data() + u,
                         inPlace.data() + v, kPitch, kWidth, kHeight, &params);
      for (size_t i = 0; i < frame.size(); ++i) {
        const size_t column = i < kLuma ? i % kPitch : (i - kLuma) % (kPitch / 2);
        // Padding is columns 45 to 47 of luma and 22 to 23 of chroma. Where a converter leaves it
        // alone, expected holds zeros and inPlace the source bytes, so comparing it would fail for
        // a correct conversion.
        if (column >= (i < kLuma ? size_t{kWidth} : size_t{kWidth / 2})) continue;  // padding
        ASSERT_EQ(inPlace[i], expected[i]) << RowName(*row) << " offset " << lumaOffset
                                           << " byte " << i;
      }
    }
  }
}

TEST(PlanarCopy, Yv12WithChromaExchangedEqualsIyuv) {
  for (uint32_t flags : {kScalar, kMmx}) {
    auto yv12 = MakeConverter(idsp::kFormatYv12, 0, flags);
    auto iyuv = MakeConverter(idsp::kFormatIyuv, 0, flags);
    const SourceFrame source(17, 9, 18, 5);
    const ProcParams params{7, 0};
    std::vector<uint8_t> a(17 * 9 * 2, 0), b(17 * 9 * 2, 0);
    // The U and V arguments are exchanged here: YV12 puts its V argument first, which is now the U
    // plane, the plane that IYUV also puts first.
    yv12->Process(a.data(), 17, source.y(), source.v(), source.u(), 18, 17, 9, &params);
    iyuv->Process(b.data(), 17, source.y(), source.u(), source.v(), 18, 17, 9, &params);
    EXPECT_EQ(a, b);
  }
}

}  // namespace
}  // namespace idsp_test
