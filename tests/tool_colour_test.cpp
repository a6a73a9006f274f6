// The tool's colour models: --colour and --range with the stream's
// XCOLORRANGE tag and height, the combinations refused, the previews of YUV
// output in the model, and the converters it makes for a model.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "colour_choice.h"
#include "convert.h"
#include "core/factory.h"
#include "cpu/cpu_info.h"
#include "options.h"
#include "output_frame.h"

namespace idsp_tool {
namespace {

using idsp::ColourModel;
using M = ColourMatrix;
using R = ColourRange;

// One call of ChooseColourModel and the model it must give. matrix and range stand for the two
// options, kUnset where an option is absent, and tagged is the range read from the stream.
struct ChoiceCase {
  ColourMatrix matrix;
  ColourRange range;
  ColourRange tagged;
  int height;
  ColourModel model;
};

// Heights 719 and 720 pin the switch from BT.601 to BT.709. Height alone does not lead to BT.2020:
// 2160 lines without --colour still give BT.709. Without options or a tag the height has no say
// either, as the first case shows at 1080.
const ChoiceCase kChoices[] = {
    // Neither option: the tag's range, the matrix of the height; no tag, the default.
    {M::kUnset, R::kUnset, R::kUnset, 1080, ColourModel::kDefault},
    {M::kUnset, R::kUnset, R::kLimited, 576, ColourModel::kBt601Limited},
    {M::kUnset, R::kUnset, R::kFull, 719, ColourModel::kBt601Full},
    {M::kUnset, R::kUnset, R::kLimited, 720, ColourModel::kBt709Limited},
    {M::kUnset, R::kUnset, R::kFull, 2160, ColourModel::kBt709Full},
    // --range alone: over the tag, the matrix of the height.
    {M::kUnset, R::kFull, R::kUnset, 480, ColourModel::kBt601Full},
    {M::kUnset, R::kFull, R::kLimited, 1080, ColourModel::kBt709Full},
    {M::kUnset, R::kLimited, R::kFull, 240, ColourModel::kBt601Limited},
    // --colour alone: the tag's range, limited without one, whatever the height.
    {M::kBt709, R::kUnset, R::kUnset, 240, ColourModel::kBt709Limited},
    {M::kBt601, R::kUnset, R::kFull, 1080, ColourModel::kBt601Full},
    {M::kBt2020, R::kUnset, R::kUnset, 2160, ColourModel::kBt2020Limited},
    {M::kBt2020, R::kUnset, R::kFull, 2160, ColourModel::kBt2020Full},
    // Both, over the tag.
    {M::kBt709, R::kFull, R::kLimited, 576, ColourModel::kBt709Full},
    {M::kBt601, R::kLimited, R::kFull, 1080, ColourModel::kBt601Limited},
    // The library's own model whatever the tag.
    {M::kDefault, R::kUnset, R::kLimited, 1080, ColourModel::kDefault},
};

// Each case also needs a reason, which is printed with a mismatch to show which rule was applied.
TEST(ChooseColourModel, FollowsTheOptionsThenTheTagThenTheHeight) {
  for (const ChoiceCase& c : kChoices) {
    const ColourChoice choice = ChooseColourModel(c.matrix, c.range, c.tagged, c.height);
    EXPECT_EQ(choice.model, c.model)
        << "matrix " << static_cast<int>(c.matrix) << " range " << static_cast<int>(c.range)
        << " tagged " << static_cast<int>(c.tagged) << " height " << c.height << ": "
        << choice.reason;
    EXPECT_FALSE(choice.reason.empty());
  }
}

// Values match exactly and in upper case. A value that is not known, or a tag without one, counts
// as no tag and is not an error.
TEST(TaggedRange, ReadsXColorRangeAndNoOtherTag) {
  const std::pair<std::vector<std::string>, ColourRange> cases[] = {
      {{}, R::kUnset},
      {{"XYSCSS=420JPEG"}, R::kUnset},
      {{"XCOLORRANGE=LIMITED"}, R::kLimited},
      {{"XYSCSS=420JPEG", "XCOLORRANGE=FULL", "Xcomment"}, R::kFull},
      {{"XCOLORRANGE=FULL", "XCOLORRANGE=LIMITED"}, R::kLimited},  // the last one
      {{"XCOLORRANGE=TV"}, R::kUnset},
      {{"XCOLORRANGE=full"}, R::kUnset},
      {{"XCOLORRANGE"}, R::kUnset},
  };
  for (const auto& c : cases) {
    // The message names the first tag only, and an empty list has none to index, hence the guard.
    EXPECT_EQ(TaggedRange(c.first), c.second) << (c.first.empty() ? "(none)" : c.first[0]);
  }
}

// Parses a command line of the tool (the program name first).
Options Parse(std::vector<std::string> words) {
  // The name goes in before any pointer is taken, because an insertion can move the strings. words
  // is a copy owned by this call, so the pointers are writable and stay valid while ParseOptions
  // runs.
  words.insert(words.begin(), "idsp-convert");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

// Each command line comes with a part of the message it must cause. The cases cover values that
// are unknown or in the wrong case, then options that would change nothing, with --range written
// both as two words and with an equals sign.
TEST(ColourOptions, RefuseCombinationsThatDoNothing) {
  const std::pair<std::vector<std::string>, const char*> refused[] = {
      {{"in.y4m", "-f", "rgb32", "-o", "x", "--colour", "bt470"}, "--colour takes default"},
      {{"in.y4m", "-f", "rgb32", "-o", "x", "--colour", "BT709"}, "--colour takes default"},
      {{"in.y4m", "-f", "rgb32", "-o", "x", "--range", "tv"}, "--range takes limited or full"},
      {{"in.y4m", "-f", "rgb32", "-o", "x", "--colour", "default", "--range", "limited"},
       "--range does nothing with --colour default"},
      {{"in.y4m", "-f", "yv12", "-o", "x", "--colour", "bt709"}, "--colour does nothing with yv12"},
      {{"in.y4m", "-f", "yuy2", "-o", "x", "--range=full"}, "--range does nothing with yuy2"},
      {{"in.y4m", "-f", "yv12", "--fields", "-o", "x", "--range=full"},
       "--range does nothing with yv12-fields"},
      {{"--info", "--colour", "bt601"}, "--colour does nothing with --info"},
      {{"--demo", "--range", "full"}, "--range does nothing with --demo"},
  };
  for (const auto& c : refused) {
    try {
      Parse(c.first);
      // Reached only when Parse returns without throwing. ADD_FAILURE does not end the test, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.second;
    } catch (const UsageError& error) {
      // Looks for a part of the message, so the text around it may change without breaking the
      // test.
      EXPECT_NE(error.message.find(c.second), std::string::npos) << error.message;
    }
  }
}

// An absent option must stay kUnset and not become kDefault: ChooseColourModel lets the tag decide
// for kUnset but ignores it for kDefault.
TEST(ColourOptions, ReachTheOptionsForRgbOutputAndPreviews) {
  Options rgb = Parse({"in.y4m", "-f", "rgb24", "-o", "x", "--colour=bt2020", "--range", "full"});
  EXPECT_EQ(rgb.colourMatrix, M::kBt2020);
  EXPECT_EQ(rgb.colourRange, R::kFull);
  Options raw = Parse({"in.yuv", "--size", "64x48", "-f", "rgb565", "-o", "x", "--range=limited"});
  EXPECT_EQ(raw.colourMatrix, M::kUnset);
  EXPECT_EQ(raw.colourRange, R::kLimited);
  // The output here is YUV, but --png makes RGB pictures of it, so --colour has an effect and is
  // accepted; the refused cases above have YUV output without previews.
  Options preview = Parse({"in.y4m", "-f", "i420", "--png", "p%d.png", "--colour", "default"});
  EXPECT_EQ(preview.colourMatrix, M::kDefault);
  Options none = Parse({"in.y4m", "-f", "rgb32", "-o", "x"});
  EXPECT_EQ(none.colourMatrix, M::kUnset);
  EXPECT_EQ(none.colourRange, R::kUnset);
}

// One pixel as Y, U, V and the R, G, B it must become. In limited range luma 16 to 235 spreads
// over 0 to 255, so grey 180 gives (180 - 16) * 255 / 219 = 190.96, stored as 191; in full range
// grey 16 stays 16.
struct PixelCase {
  ColourModel model;
  uint8_t yuv[3];
  uint8_t rgb[3];
};

// SMPTE bars in limited range: black, 75 % grey, the red bar; and the same
// samples read as full range.
const PixelCase kPixels[] = {
    {ColourModel::kBt601Limited, {16, 128, 128}, {0, 0, 0}},
    {ColourModel::kBt601Limited, {235, 128, 128}, {255, 255, 255}},
    {ColourModel::kBt601Limited, {180, 128, 128}, {191, 191, 191}},
    {ColourModel::kBt601Limited, {65, 100, 212}, {191, 0, 1}},
    {ColourModel::kBt709Limited, {65, 100, 212}, {208, 18, 0}},
    {ColourModel::kBt2020Limited, {65, 100, 212}, {198, 8, 0}},
    {ColourModel::kBt2020Limited, {0, 255, 0}, {0, 41, 253}},  // red clamped
    {ColourModel::kBt601Full, {65, 100, 212}, {183, 15, 15}},
    {ColourModel::kBt709Full, {65, 100, 212}, {197, 31, 13}},
    {ColourModel::kBt2020Full, {16, 128, 128}, {16, 16, 16}},
    {ColourModel::kBt2020Full, {235, 240, 16}, {70, 255, 255}},
    {ColourModel::kDefault, {16, 128, 128}, {16, 16, 16}},
    {ColourModel::kDefault, {65, 100, 212}, {183, 15, 15}},
};

TEST(PreviewRgb, ConvertsYuvOutputInTheModel) {
  for (const PixelCase& c : kPixels) {
    // IYUV stores U before V and YV12 stores V before U, so running both catches a preview that
    // exchanges the chroma planes.
    for (const char* name : {"yuy2", "iyuv", "yv12"}) {
      const OutputFormat& format = *FindOutputFormat(std::string(name));
      OutputFrame frame;
      // A frame of 1 x 1 holds a single pixel, the smallest odd size, so each case checks exactly
      // one result.
      frame.Prepare(format, PlanarWalk::kCopy, 1, 1, false);
      const PlaneRows u = frame.Plane(1, true), v = frame.Plane(2, true);
      if (IsYuy2(format)) {
        // YUY2 stores whole pairs in the order Y0, U, Y1, V, so even one pixel takes four bytes;
        // both lumas get the same value.
        const uint8_t pair[4] = {c.yuv[0], c.yuv[1], c.yuv[0], c.yuv[2]};
        std::copy(pair, pair + 4, frame.storage());
      } else {
        frame.storage()[0] = c.yuv[0];
        // Rows are handed out read-only. The cast is allowed because frame itself is not const.
        const_cast<uint8_t*>(u.Row(0))[0] = c.yuv[1];
        const_cast<uint8_t*>(v.Row(0))[0] = c.yuv[2];
      }
      std::vector<uint8_t> rgb;
      PreviewRgb(frame, c.model, &rgb);
      // Stops the test when the size is wrong, since the loop below indexes three bytes.
      ASSERT_EQ(rgb.size(), 3u);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rgb[i], c.rgb[i]) << idsp::ColourModelName(c.model) << " " << name << " ("
                                    << int{c.yuv[0]} << "," << int{c.yuv[1]} << ","
                                    << int{c.yuv[2]} << ") channel " << i;
      }
    }
  }
}

// The tool's converter for a model writes what the library's factory makes
// for that model writes.
TEST(Converter, MadeForAModelConvertsAsTheLibrary) {
  Frame frame;
  // Both sizes are odd, so the last column and the last row have no partner to share chroma with.
  frame.Resize(17, 9);
  std::mt19937 random(13);
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x) frame.Y(y)[x] = static_cast<uint8_t>(random());
  for (int r = 0; r < frame.chromaHeight(); ++r) {
    for (int x = 0; x < frame.chromaWidth(); ++x) {
      frame.U(r)[x] = static_cast<uint8_t>(random());
      frame.V(r)[x] = static_cast<uint8_t>(random());
    }
  }
  idsp::CpuInfo cpu;
  idsp::DetectCpu(&cpu);
  // The same two values in the struct of each interface; they must stay equal, or the two outputs
  // differ for a reason other than the converter.
  const idsp_params params{-20, 0};
  const ProcParams procParams{-20, 0};
  // Walks the models from 0 until the first value that is not one, so a model added at the next
  // number is tested without a change here.
  for (int32_t value = 0; idsp::IsColourModel(value); ++value) {
    const auto model = static_cast<ColourModel>(value);
    for (const OutputFormat& format : OutputFormats()) {
      // Also guards the lines below, which dereference the output's RGB layout.
      if (!IsRgb(format)) continue;
      const char* name = format.name.c_str();
      Converter converter;
      ASSERT_EQ(converter.Create(format, Deinterlacing::kOff, IDSP_ISA_AUTO, false, model), IDSP_S_OK);
      OutputFrame output;
      ASSERT_EQ(converter.Convert(frame, params, &output), IDSP_S_OK);

      CIdsp* direct = nullptr;
      // Built straight from the factory with the same model and no ceiling on the instruction set,
      // to match the tool's IDSP_ISA_AUTO.
      ASSERT_EQ(idsp::CreateConverter(format.code, 0, cpu, idsp::IsaCeiling::kAuto, model, &direct),
                0);
      // Equal bytes alone would not show that the tool picked another class, so the name is
      // compared with the library's choice for this machine.
      EXPECT_STREQ(converter.className(), idsp::ChooseConverterClass(format.code, 0,
                                                                     idsp::UsableIsa(cpu))->name);
      const idsp::RgbLayout& layout = *format.output->rgb;
      // The expected picture has no padding: 17 pixels of RGB24 take 51 bytes, and line y starts
      // at 51 * y. Process takes its destination stride in pixels, hence frame.width() below.
      const size_t lineBytes = static_cast<size_t>(layout.bytesPerPixel) * frame.width();
      std::vector<uint8_t> expected(lineBytes * frame.height());
      direct->Process(expected.data(), frame.width(), frame.Y(), frame.U(), frame.V(),
                      frame.pitch(), frame.width(), frame.height(), &procParams);
      // Released before the comparison, because a failing ASSERT_EQ leaves the function at once
      // and would leak the converter.
      idsp::ReleaseInstance(&direct);
      for (int y = 0; y < frame.height(); ++y) {
        const uint8_t* line = output.PictureLine(y);
        for (size_t i = 0; i < lineBytes; ++i) {
          // The scalar classes leave a free byte (RGB32's fourth); the tool makes it 0.
          const bool freeByte = idsp::HasFreeBytes(layout) &&
                                static_cast<int32_t>(i % layout.bytesPerPixel) ==
                                    idsp::ByteOf(layout, idsp::Channel::kFill);
          if (freeByte) continue;
          ASSERT_EQ(line[i], expected[y * lineBytes + i])
              << idsp::ColourModelName(model) << " " << name << " line " << y << " byte " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace idsp_tool
