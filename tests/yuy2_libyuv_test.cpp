// The plain YUY2 converters against an independent implementation: libyuv's
// I420ToYUY2 packs progressive frames of even size with the same byte order
// and chroma siting, so at brightness offset 0 the outputs are identical.
#include <gtest/gtest.h>
#include <libyuv/convert_from.h>

#include <vector>

#include "support/conversion_check.h"
#include "support/make_converter.h"

namespace idsp_test {
namespace {

TEST(Yuy2AgainstLibyuv, ByteIdenticalOnProgressiveFramesOfEvenSize) {
  const FrameCase frames[] = {
      {2, 2, 2, 2, 0, 0},         {16, 2, 16, 16, 0, 0},      {18, 4, 24, 20, 0, 0},
      {30, 6, 30, 31, 0, 0},      {48, 10, 64, 48, 0, 0},     {34, 14, 34, 50, 0, 0},
      {640, 480, 640, 640, 0, 0}, {1920, 1080, 1920, 1920, 0, 0},
  };
  for (uint32_t flags : {kScalar, kMmx}) {
    auto converter = MakeConverter(idsp::kFormatYuy2, 0, flags);
    for (const FrameCase& frame : frames) {
      const SourceFrame source(frame.width, frame.height, frame.srcStride, SeedOf(frame));
      const size_t size = 2 * static_cast<size_t>(frame.dstStride) * frame.height;
      std::vector<uint8_t> expected(size, 0x5A);
      std::vector<uint8_t> actual(size, 0x5A);
      ASSERT_EQ(libyuv::I420ToYUY2(source.y(), frame.srcStride, source.u(), source.chromaStride(),
                                   source.v(), source.chromaStride(), expected.data(),
                                   2 * frame.dstStride, frame.width, frame.height),
                0);
      const ProcParams params{0, 0};
      ASSERT_EQ(converter->Process(actual.data(), frame.dstStride, source.y(), source.u(),
                                   source.v(), frame.srcStride, frame.width, frame.height,
                                   &params),
                0);
      EXPECT_EQ(actual, expected) << "feature flags 0x" << std::hex << flags << std::dec << ", " << frame.Describe();
    }
  }
}

}  // namespace
}  // namespace idsp_test
