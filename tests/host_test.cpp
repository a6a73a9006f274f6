// A host program: sees only the public header and the shared library.
#include <gtest/gtest.h>

#include <vector>

#include "idsp/idsp.h"

namespace {

TEST(Host, CreatesAConverterAndConvertsAFrame) {
  const int width = 6, height = 4;
  // Each chroma plane holds 3 x 2 = 6 samples, and U and V get different constants so that swapped
  // planes show.
  std::vector<uint8_t> y(width * height), u(width / 2 * height / 2, 50), v(u.size(), 200);
  // Luma peaks at 23 * 10 = 230, so the offset of 5 added below reaches 235 and still fits a byte.
  for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<uint8_t>(i * 10);

  CIdsp* converter = nullptr;
  ASSERT_EQ(CIdsp::CreateInstance(idsp::kFormatYv12, 0, &converter), S_OK);
  ASSERT_NE(converter, nullptr);
  EXPECT_EQ(converter->GetClassID(), idsp::kFormatYv12);

  // 24 luma bytes and two chroma planes of 6 make 36, with the chroma planes starting at bytes 24
  // and 30.
  std::vector<uint8_t> out(width * height * 3 / 2, 0);
  const ProcParams params{5, 0};
  EXPECT_EQ(converter->Process(out.data(), width, y.data(), u.data(), v.data(), width, width,
                               height, &params),
            0);
  for (size_t i = 0; i < y.size(); ++i) EXPECT_EQ(out[i], y[i] + 5) << i;
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(out[y.size() + i], 200) << "V follows luma in YV12";
    EXPECT_EQ(out[y.size() + v.size() + i], 50) << "then U";
  }
  // The caller owns the converter that CreateInstance hands out.
  delete converter;
}

TEST(Host, UnknownFormatsAreRejected) {
  CIdsp* converter = nullptr;
  // The lowest byte, 0x5B, differs from the 'Y' (0x59) of "YV12", so a single wrong character is
  // refused.
  EXPECT_EQ(CIdsp::CreateInstance(0x3231565B /* "[V12" */, 0, &converter), E_INVALIDARG);
  EXPECT_EQ(converter, nullptr);
  EXPECT_EQ(CIdsp::CreateInstance(idsp::kFormatYv12, 0, nullptr), E_POINTER);
}

}  // namespace
