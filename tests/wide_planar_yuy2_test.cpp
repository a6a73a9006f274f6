// The planar and YUY2 rows that widen another (the SSE2 and AVX2 classes):
// each writes exactly what the class it widens writes, on every case of the
// table and under guard pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/conversion_check.h"
#include "support/factory_rows.h"
#include "support/wide_check.h"

namespace idsp_test {
namespace {

bool WritesPlanarOrYuy2(const FactoryRow& row) { return WritesPlanar(row) || WritesYuy2(row); }

// The kit's sizes, and widths around the wide blocks: 16 and 32 bytes of a
// plane, 32 and 64 luma samples for chroma planes of half the width, 16 and 32
// pixels of YUY2.
TEST_P(WideClassTest, WritesWhatTheWidenedClassWritesOnEveryCase) {
  CaseOptions options;
  options.widths.insert(options.widths.end(), {47, 48, 49, 63, 64, 65, 66, 67, 95, 97, 129});
  options.offsets = {-300, -256, -129, -128, -1, 0, 1, 127, 128, 255, 300};
  // Only YUY2 looks at the interlace flag (for its chroma siting), takes
  // upward destinations and 4:2:2 frames.
  const bool yuy2 = WritesYuy2(row());
  options.interlaced = yuy2 ? std::vector<int32_t>{0, 1} : std::vector<int32_t>{0};
  options.upwardDestination = yuy2;
  if (yuy2) options.sitings.push_back(idsp::ChromaSiting::k422);
  ExpectMatchesConverter(*converter_, *widened_, extent(), StandardCases(options));
}

// The 2560x2200 frames have a planar output above 8 MiB, which the planar
// copy and field classes write with streaming stores (core/streaming.h):
// joined planes, lines that all start on a cache line, and lines that mostly
// do not. The 3840x2160 ones are large enough for the deinterlacers to
// stream too: lines on cache lines, and lines of which only some start on
// one.
TEST_P(WideClassTest, WritesWhatTheWidenedClassWritesOnLargeFrames) {
  ExpectMatchesConverter(*converter_, *widened_, extent(),
                         {{1921, 1081, 1922, 1925, 0, 0},
                          {1920, 1080, 1920, 1920, -45, 1},
                          {1920, 1082, 1984, 1952, 30, 1},
                          {2560, 2200, 2560, 2560, 0, 0},
                          {2560, 2200, 2560, 2624, 0, 0},
                          {2561, 2201, 2562, 2600, -45, 1},
                          {3840, 2160, 3840, 3840, 20, 0},
                          {3841, 2161, 3872, 3880, -30, 1},
                          // Wider than the YUY2 deinterlacer's row buffer
                          // (8192 pixels): converted in strips.
                          {8237, 7, 8238, 8250, 25, 0},
                          {16385, 4, 16386, 16448, -20, 1}});
}

// 4:2:2 frames, which the YUY2 classes convert line by line: a frame large
// enough to stream, one just past the size from which 4:2:0 goes in pairs,
// and lines wider than the deinterlacer's row buffer.
TEST_P(WideClassTest, WritesWhatTheWidenedClassWritesOnLarge422Frames) {
  if (!WritesYuy2(row())) GTEST_SKIP() << "only YUY2 takes 4:2:2 frames";
  constexpr idsp::ChromaSiting k422 = idsp::ChromaSiting::k422;
  ExpectMatchesConverter(*converter_, *widened_, extent(),
                         {{1921, 1081, 1922, 1925, 0, 0, k422},
                          {3841, 2161, 3872, 3880, -30, 1, k422},
                          {8237, 7, 8238, 8250, 25, 0, k422}});
}

INSTANTIATE_TEST_SUITE_P(AllClasses, WideClassTest,
                         ::testing::ValuesIn(WideRows(&WritesPlanarOrYuy2)), RowTestName);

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
  for (const FactoryRow* wide : WideRows(&WritesPlanarOrYuy2)) {
    if (wide->kind != idsp::ConverterKind::kDeinterlacing || !MachineRuns(*wide)) continue;
    auto converter = MakeRowConverter(*wide);
    auto widened = MakeRowConverter(*idsp::WidenedRow(*wide));
    const ExtentOf extent = ExtentOfRow(*wide);
    for (int32_t m = 0; m < 256; ++m) {
      for (int32_t x = 0; x < kWidth; ++x) source.Y(x, 1) = static_cast<uint8_t>(m);
      for (int32_t lumaOffset : {-256, -128, -20, 0, 50, 255}) {
        const FrameCase frame{kWidth, 3, kWidth, kWidth, lumaOffset, 0};
        ASSERT_EQ(Convert(*converter, extent, frame, source),
                  Convert(*widened, extent, frame, source))
            << RowName(*wide) << " middle " << m << " offset " << lumaOffset;
      }
    }
  }
}

}  // namespace
}  // namespace idsp_test
