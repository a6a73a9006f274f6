// Cross-checks of the RGB converters against libyuv on random frames. libyuv's
// J420ToARGB converts full-range BT.601 like our colour model, with 6-bit
// coefficients, so the channels agree closely but not exactly; its ARGB to
// RGB24 / RGB565 / ARGB1555 conversions narrow the channels by dropping low
// bits, as our packed layouts do, so those must agree byte for byte.
#include <gtest/gtest.h>
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/frames.h"
#include "support/make_converter.h"

namespace idsp_test {
namespace {

struct Size {
  int32_t width;
  int32_t height;
};

const Size kSizes[] = {{1, 1}, {2, 2}, {7, 3}, {17, 9}, {33, 9}, {64, 48}, {321, 243}};

std::vector<uint8_t> Ours(uint32_t format, uint32_t featureFlags, const SourceFrame& source,
                          int32_t bytesPerPixel) {
  auto converter = MakeConverter(format, 0, featureFlags);
  std::vector<uint8_t> out(static_cast<size_t>(source.width()) * source.height() * bytesPerPixel,
                           0);
  const ProcParams params{0, 0};
  EXPECT_EQ(converter->Process(out.data(), source.width(), source.y(), source.u(), source.v(),
                               source.stride(), source.width(), source.height(), &params),
            0);
  return out;
}

struct Instructions {
  const char* name;
  uint32_t featureFlags;
  int32_t tolerance;  // per channel, against J420ToARGB
};

const Instructions kInstructions[] = {{"scalar", kScalar, 1}, {"MMX", kMmx, 2}};

TEST(RgbAgainstLibyuv, ChannelsAgreeWithJ420ToArgb) {
  for (const Instructions& instructions : kInstructions) {
    int32_t largest = 0;
    for (const Size& size : kSizes) {
      const SourceFrame source(size.width, size.height, size.width + (size.width & 1) + 6,
                               static_cast<uint32_t>(size.width * 31 + size.height));
      const std::vector<uint8_t> ours =
          Ours(idsp::kFormatRgb32, instructions.featureFlags, source, 4);
      std::vector<uint8_t> theirs(ours.size());
      ASSERT_EQ(libyuv::J420ToARGB(source.y(), source.stride(), source.u(), source.chromaStride(),
                                   source.v(), source.chromaStride(), theirs.data(), size.width * 4,
                                   size.width, size.height),
                0);
      for (size_t i = 0; i < ours.size(); ++i) {
        if (i % 4 == 3) continue;  // alpha: 255 from libyuv, ours kept or 0
        const int32_t difference = abs(ours[i] - theirs[i]);
        if (difference > largest) largest = difference;
        ASSERT_LE(difference, instructions.tolerance)
            << instructions.name << " " << size.width << "x" << size.height << " pixel "
            << i / 4 % size.width << " line " << i / 4 / size.width << " channel " << i % 4;
      }
    }
    RecordProperty(std::string("largest_difference_") + instructions.name, largest);
  }
}

// Our 24-bit, 5-6-5 and 5-5-5 output equals libyuv's narrowing of our own
// 32-bit output (with the fourth byte 0, so that bit 15 of ARGB1555 is 0).
TEST(RgbAgainstLibyuv, PackedLayoutsMatchLibyuvByteOrder) {
  using Narrow = int (*)(const uint8_t*, int, uint8_t*, int, int, int);
  struct Layout {
    uint32_t format;
    int32_t bytesPerPixel;
    Narrow narrow;
  };
  const Layout layouts[] = {{idsp::kFormatRgb24, 3, &libyuv::ARGBToRGB24},
                            {idsp::kFormatRgb565, 2, &libyuv::ARGBToRGB565},
                            {idsp::kFormatRgb555, 2, &libyuv::ARGBToARGB1555}};
  for (const Instructions& instructions : kInstructions) {
    for (const Size& size : kSizes) {
      const SourceFrame source(size.width, size.height, size.width + (size.width & 1),
                               static_cast<uint32_t>(size.width * 17 + size.height));
      std::vector<uint8_t> argb = Ours(idsp::kFormatRgb32, instructions.featureFlags, source, 4);
      for (size_t i = 3; i < argb.size(); i += 4) argb[i] = 0;
      for (const Layout& layout : layouts) {
        const std::vector<uint8_t> ours =
            Ours(layout.format, instructions.featureFlags, source, layout.bytesPerPixel);
        std::vector<uint8_t> theirs(ours.size());
        ASSERT_EQ(layout.narrow(argb.data(), size.width * 4, theirs.data(),
                                size.width * layout.bytesPerPixel, size.width, size.height),
                  0);
        EXPECT_EQ(ours, theirs) << instructions.name << " format 0x" << std::hex << layout.format
                                << std::dec << " " << size.width << "x" << size.height;
      }
    }
  }
}

}  // namespace
}  // namespace idsp_test
