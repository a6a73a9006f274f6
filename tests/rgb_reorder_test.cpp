// The byte-aligned RGB layouts that only reorder RGB32's or RGB24's bytes
// (BGRA, RGBA, ARGB, ABGR; RGB): every plain and deinterlacing class writes,
// channel for channel, what the class of the same kind and instruction set
// writes for RGB32 or RGB24, and 255 in its alpha byte, at odd sizes, under
// guard pages on either side, in every colour model.
#include <gtest/gtest.h>
#include <stddef.h>

#include <memory>
#include <string>
#include <vector>

#include "core/colour_model.h"
#include "support/factory_rows.h"
#include "support/frames.h"
#include "support/reference_rgb.h"

namespace idsp_test {
namespace {

// The output whose bytes a layout reorders: RGB32 for four bytes, RGB24 for
// three.
const idsp::FormatDescriptor& ReorderedOutput(const idsp::RgbLayout& layout) {
  return layout.bytesPerPixel == 4 ? idsp::kRgb32Output : idsp::kRgb24Output;
}

bool ReordersAnOlderLayout(const FactoryRow& row) {
  if (!WritesRgb(row) || IsAdaptive(row) || row.output->rgb->packedWord) return false;
  return row.output != &ReorderedOutput(*row.output->rgb);
}

// The row of the older output with the same kind and instruction sets.
const FactoryRow* BaseRowOf(const FactoryRow& row) {
  const idsp::FormatDescriptor* base = &ReorderedOutput(*row.output->rgb);
  const std::vector<const FactoryRow*> rows = RowsWhere([&](const FactoryRow& candidate) {
    return candidate.output == base && candidate.kind == row.kind &&
           candidate.requiredIsa == row.requiredIsa;
  });
  return rows.size() == 1 ? rows.front() : nullptr;
}

class RgbReorderTest : public ::testing::TestWithParam<const FactoryRow*> {};

// One frame through both classes into exactly guarded destinations.
void ExpectReorderedBytes(CIdsp& converter, CIdsp& base, const idsp::RgbLayout& layout,
                          const idsp::RgbLayout& baseLayout, const FrameCase& frame,
                          GuardSide side) {
  SourceFrame source(frame.width, frame.height, frame.srcStride, 17);
  DestinationBuffer out(RgbExtent(frame, layout.bytesPerPixel), side);
  DestinationBuffer expected(RgbExtent(frame, baseLayout.bytesPerPixel), side);
  const ProcParams params{frame.lumaOffset, frame.interlaced};
  converter.Process(out.origin(), frame.dstStride, source.y(), source.u(), source.v(),
                    frame.srcStride, frame.width, frame.height, &params);
  base.Process(expected.origin(), frame.dstStride, source.y(), source.u(), source.v(),
               frame.srcStride, frame.width, frame.height, &params);
  const idsp::Channel channels[] = {idsp::Channel::kBlue, idsp::Channel::kGreen,
                                    idsp::Channel::kRed};
  const int32_t alpha = idsp::ByteOf(layout, idsp::Channel::kFill);
  for (int32_t line = 0; line < frame.height; ++line) {
    for (int32_t x = 0; x < frame.width; ++x) {
      const ptrdiff_t pixel = static_cast<ptrdiff_t>(line) * frame.dstStride + x;
      const uint8_t* got = out.origin() + pixel * layout.bytesPerPixel;
      const uint8_t* want = expected.origin() + pixel * baseLayout.bytesPerPixel;
      for (idsp::Channel channel : channels) {
        ASSERT_EQ(got[idsp::ByteOf(layout, channel)], want[idsp::ByteOf(baseLayout, channel)])
            << frame.Describe() << " line " << line << " pixel " << x << " channel "
            << static_cast<int>(channel);
      }
      if (alpha >= 0) {
        ASSERT_EQ(got[alpha], 255) << frame.Describe() << " line " << line << " pixel " << x;
      }
    }
  }
}

TEST_P(RgbReorderTest, WritesTheOlderLayoutsChannelsReordered) {
  const FactoryRow& row = *GetParam();
  if (!MachineRuns(row)) GTEST_SKIP() << "this machine lacks the class's instruction sets";
  const FactoryRow* baseRow = BaseRowOf(row);
  ASSERT_NE(baseRow, nullptr) << "no single class of the older layout to compare with";
  const idsp::ColourModel models[] = {idsp::ColourModel::kDefault,
                                      idsp::ColourModel::kBt601Limited,
                                      idsp::ColourModel::kBt709Full,
                                      idsp::ColourModel::kBt2020Limited};
  const FrameCase frames[] = {
      {1, 1, 2, 1, 0, 0},      {3, 3, 4, 3, 0, 1},      {5, 7, 16, 8, -40, 0},
      {17, 5, 18, 17, 60, 1},  {33, 3, 40, -33, 0, 0},  {47, 9, 48, 51, 255, 1},
      {65, 2, 66, 65, -300, 0}, {97, 3, 100, -97, 9, 1},
  };
  for (idsp::ColourModel model : models) {
    SCOPED_TRACE(static_cast<int>(model));
    const std::unique_ptr<CIdsp> converter = MakeRowConverter(row, model);
    const std::unique_ptr<CIdsp> base = MakeRowConverter(*baseRow, model);
    for (const FrameCase& frame : frames) {
      for (GuardSide side : {GuardSide::kAfter, GuardSide::kBefore}) {
        ExpectReorderedBytes(*converter, *base, *row.output->rgb, *baseRow->output->rgb, frame,
                             side);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ReorderedLayouts, RgbReorderTest,
                         ::testing::ValuesIn(RowsWhere(ReordersAnOlderLayout)), RowTestName);

}  // namespace
}  // namespace idsp_test
