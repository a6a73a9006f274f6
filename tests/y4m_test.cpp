// The tool's input side (YUV4MPEG2 and raw I420 readers) and output side
// (format table, previews).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_source.h"
#include "core/formats.h"
#include "frame.h"
#include "output_format.h"
#include "output_frame.h"
#include "y4m.h"

namespace idsp_tool {
namespace {

struct BadHeader {
  std::string stream;
  std::string message;  // part of the error
};

// Headers that must be refused with a message saying why.
const BadHeader kBadHeaders[] = {
    {"", "empty input"},
    {"\n", "not a YUV4MPEG2 stream"},
    {"YUV4MPEG W2 H2\n", "not a YUV4MPEG2 stream"},
    {"\x89PNG\r\n\x1a\n", "not a YUV4MPEG2 stream"},
    {"RIFF\x01\x02\x03", "not a YUV4MPEG2 stream"},
    {"YUV4MPEG2 W2 H2", "cut short"},
    {"YUV4MPEG2 " + std::string(5000, 'X'), "longer than 4096"},
    {"YUV4MPEG2 H2\n", "no width"},
    {"YUV4MPEG2 W2\n", "no height"},
    {"YUV4MPEG2\n", "no width"},
    {"YUV4MPEG2 W0 H2\n", "width 0 out of range"},
    {"YUV4MPEG2 W2 H0\n", "height 0 out of range"},
    {"YUV4MPEG2 W16385 H2\n", "width 16385 out of range"},
    {"YUV4MPEG2 W2 H99999\n", "height 99999 out of range"},
    {"YUV4MPEG2 W16384 H16384\n", "more than"},
    {"YUV4MPEG2 W-5 H2\n", "not a number"},
    {"YUV4MPEG2 W99999999999999999999 H2\n", "not a number"},
    {"YUV4MPEG2 W0x10 H2\n", "not a number"},
    {"YUV4MPEG2 W H2\n", "not a number"},
    {"YUV4MPEG2 W2 H2 C411\n", "C411\" is not 4:2:0"},
    {"YUV4MPEG2 W2 H2 C422p10\n", "C422p10\" is not 4:2:0"},
    {"YUV4MPEG2 W2 H2 C444alpha\n", "C444alpha\" is not 4:2:0"},
    {"YUV4MPEG2 W2 H2 Cmono\n", "Cmono\" is not 4:2:0"},
    {"YUV4MPEG2 W2 H2 C420p10\n", "C420p10\" is not 4:2:0"},
    {"YUV4MPEG2 W2 H2 Q7\n", "unknown tag \"Q7\""},
    {"YUV4MPEG2 W2 H2 \x01\n", "unknown tag \"?\""},
    {"YUV4MPEG2 W2 H2 Iz\n", "interlace tag \"Iz\""},
    {"YUV4MPEG2 W2 H2 Itt\n", "interlace tag"},
    {"YUV4MPEG2 W2 H2 F25\n", "frame rate"},
    {"YUV4MPEG2 W2 H2 F25:x\n", "frame rate"},
    {"YUV4MPEG2 W2 H2 A1\n", "aspect ratio"},
    {"YUV4MPEG2 W2 H2 F25:0\n", "frame rate \"25:0\" has a zero"},
    {"YUV4MPEG2 W2 H2 F0:1\n", "frame rate \"0:1\" has a zero"},
    {"YUV4MPEG2 W2 H2 F0:0\n", "frame rate \"0:0\" has a zero"},
    {std::string("YUV4MPEG2 W2 H2 XA") + '\0' + "B\n", "tag \"XA?B\" holds a control byte (0x00)"},
    {"YUV4MPEG2 W2 H2 XCOLORRANGE=\x1b[2J\n", "holds a control byte (0x1B)"},
    {"YUV4MPEG2 W2 H2 X\x7f\n", "holds a control byte (0x7F)"},
    {"YUV4MPEG2 W2 H2\t\n", "holds a control byte (0x09)"},
    {"YUV4MPEG2 W2 H2 F25:1\r\n", "holds a control byte (0x0D)"},
};

class Y4mBadHeader : public ::testing::TestWithParam<BadHeader> {};

TEST_P(Y4mBadHeader, IsRefusedWithAReason) {
  const BadHeader& bad = GetParam();
  MemorySource source(reinterpret_cast<const uint8_t*>(bad.stream.data()), bad.stream.size());
  Y4mReader reader(source);
  std::string error;
  EXPECT_FALSE(reader.Open(&error));
  EXPECT_NE(error.find(bad.message), std::string::npos) << "error: " << error;
}

INSTANTIATE_TEST_SUITE_P(Table, Y4mBadHeader, ::testing::ValuesIn(kBadHeaders));

// Writes a stream's frames as the file holds them: planes one after another.
std::string PlanesOf(int width, int height, int seed) {
  std::string planes(static_cast<size_t>(FrameBytes(width, height)), '\0');
  for (size_t i = 0; i < planes.size(); ++i) planes[i] = static_cast<char>(seed + i * 7);
  return planes;
}

// Compares a frame read into the even-pitched layout with the planes it came from.
void ExpectFrameHolds(const Frame& frame, const std::string& planes) {
  const int w = frame.width(), h = frame.height(), cw = frame.chromaWidth(), ch = frame.chromaHeight();
  ASSERT_EQ(frame.pitch() % 2, 0);
  ASSERT_GE(frame.chromaPitch(), cw);
  size_t at = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, ++at) ASSERT_EQ(frame.Y(y)[x], static_cast<uint8_t>(planes[at]));
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < ch; ++r)
      for (int x = 0; x < cw; ++x, ++at)
        ASSERT_EQ((pass == 0 ? frame.U(r) : frame.V(r))[x], static_cast<uint8_t>(planes[at]));
}

TEST(Y4mReader, ReadsFramesOfAnySizeWithTheirOwnChromaSize) {
  for (const auto& size : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {5, 3}, {33, 17}, {64, 48}}) {
    const std::string header = "YUV4MPEG2 W" + std::to_string(size.first) + " H" +
                               std::to_string(size.second) + " F30000:1001 It A1:1 C420mpeg2 XYSCSS=420MPEG2\n";
    const std::string first = PlanesOf(size.first, size.second, 1);
    const std::string second = PlanesOf(size.first, size.second, 99);
    const std::string stream = header + "FRAME\n" + first + "FRAME Ixyz\n" + second;
    MemorySource source(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
    Y4mReader reader(source);
    std::string error;
    ASSERT_TRUE(reader.Open(&error)) << error;
    EXPECT_EQ(reader.info().width, size.first);
    EXPECT_EQ(reader.info().height, size.second);
    EXPECT_EQ(reader.info().frameRate, "30000:1001");
    EXPECT_TRUE(reader.info().InterlacedChroma());
    Frame frame;
    ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame) << error;
    ExpectFrameHolds(frame, first);
    ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame) << error;
    ExpectFrameHolds(frame, second);
    EXPECT_EQ(reader.Next(&frame, &error), ReadStatus::kEnd);
  }
}

TEST(Y4mReader, TheInterlaceTagSetsTheChromaDefault) {
  const std::pair<const char*, bool> cases[] = {
      {"", false}, {" Ip", false}, {" I?", false}, {" It", true}, {" Ib", true}, {" Im", true}};
  for (const auto& c : cases) {
    StreamInfo info;
    std::string error;
    ASSERT_TRUE(ParseY4mHeader(std::string("YUV4MPEG2 W4 H4") + c.first, &info, &error)) << error;
    EXPECT_EQ(info.InterlacedChroma(), c.second) << c.first;
  }
}

// X tags are kept as they came, in their order, wherever they stand in the
// header, and the header written for the output ends with them.
TEST(Y4mHeader, KeepsTheXTagsOfTheInput) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"YUV4MPEG2 W4 H2 F25:1", {}},
      {"YUV4MPEG2 W4 H2 XCOLORRANGE=LIMITED", {"XCOLORRANGE=LIMITED"}},
      {"YUV4MPEG2 XYSCSS=420JPEG W4 Xa=1 H2 It XCOLORRANGE=FULL X",
       {"XYSCSS=420JPEG", "Xa=1", "XCOLORRANGE=FULL", "X"}},
  };
  for (const auto& c : cases) {
    StreamInfo info;
    std::string error;
    ASSERT_TRUE(ParseY4mHeader(c.first, &info, &error)) << error;
    EXPECT_EQ(info.xTags, c.second) << c.first;
    std::string expected = "YUV4MPEG2 W4 H2 F25:1 I" + std::string(1, info.interlace) +
                           " A0:0 C420jpeg";
    for (const std::string& tag : c.second) expected += " " + tag;
    EXPECT_EQ(Y4mHeader(info), expected + "\n") << c.first;
    StreamInfo again;
    ASSERT_TRUE(ParseY4mHeader(expected, &again, &error)) << error;
    EXPECT_EQ(again.xTags, c.second) << c.first;
  }
}

// Headers as FFmpeg's yuv4mpegpipe muxer writes them (rates of any size, the
// unknown aspect ratio 0:0, its X tags), and an X tag of UTF-8 text.
TEST(Y4mHeader, ReadsTheHeadersFfmpegWrites) {
  const char* const headers[] = {
      "YUV4MPEG2 W1920 H1080 F25:1 Ip A1:1 C420jpeg XYSCSS=420JPEG",
      "YUV4MPEG2 W720 H576 F25:1 It A16:15 C420mpeg2 XYSCSS=420MPEG2 XCOLORRANGE=LIMITED",
      "YUV4MPEG2 W720 H480 F30000:1001 Ib A0:0 C420paldv XYSCSS=420PALDV XCOLORRANGE=FULL",
      "YUV4MPEG2 W3 H3 F2997:125 Im A0:0 C420 XYSCSS=420",
      "YUV4MPEG2 W2 H2 F1:1 XCOMMENT=caf\xc3\xa9",
  };
  for (const char* header : headers) {
    StreamInfo info;
    std::string error;
    EXPECT_TRUE(ParseY4mHeader(header, &info, &error)) << header << ": " << error;
  }
}

struct BadFrame {
  std::string afterHeader;
  std::string message;
};

// The header of a 4x2 stream (12 bytes a frame) is fine; what follows is not.
const BadFrame kBadFrames[] = {
    {"FRAME\n" + std::string(11, 'a'), "truncated: 11 of 12 bytes"},
    {"FRAME\n", "truncated: 0 of 12 bytes"},
    {"FRAME", "frame header cut short"},
    {"FRAMES\n" + std::string(12, 'a'), "bad frame header \"FRAMES\""},
    {"frame\n" + std::string(12, 'a'), "bad frame header"},
    {std::string(12, 'a'), "frame header cut short"},
    {"FRAME " + std::string(5000, 'x'), "longer than 4096"},
};

TEST(Y4mReader, RefusesBadFramesAfterTheGoodOnes) {
  const std::string good = "FRAME\n" + PlanesOf(4, 2, 3);
  for (const BadFrame& bad : kBadFrames) {
    const std::string stream = "YUV4MPEG2 W4 H2\n" + good + bad.afterHeader;
    MemorySource source(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
    Y4mReader reader(source);
    std::string error;
    ASSERT_TRUE(reader.Open(&error)) << error;
    Frame frame;
    ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame) << error;
    EXPECT_EQ(reader.Next(&frame, &error), ReadStatus::kError) << bad.message;
    EXPECT_NE(error.find(bad.message), std::string::npos) << "error: " << error;
  }
}

TEST(RawFrameReader, ReadsWholeFramesAndRefusesAPartialOneOrNone) {
  const std::string first = PlanesOf(5, 3, 7);
  const std::string stream = first + first.substr(0, 4);
  MemorySource source(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
  RawFrameReader reader(source, 5, 3);
  Frame frame;
  std::string error;
  ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame);
  ExpectFrameHolds(frame, first);
  EXPECT_EQ(reader.Next(&frame, &error), ReadStatus::kError);
  EXPECT_NE(error.find("truncated: 4 of 27 bytes"), std::string::npos) << error;

  MemorySource empty(nullptr, 0);
  RawFrameReader emptyReader(empty, 5, 3);
  EXPECT_EQ(emptyReader.Next(&frame, &error), ReadStatus::kError);
  EXPECT_NE(error.find("empty input"), std::string::npos) << error;
}

TEST(ParseSize, TakesWxHWithinTheLimits) {
  int w = 0, h = 0;
  std::string error;
  EXPECT_TRUE(ParseSize("1920x1080", &w, &h, &error));
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  for (const char* bad : {"", "1920", "x1080", "1920x", "0x10", "10x0", "-4x4", "4x-4", "20000x20",
                          "16384x16384", "4x4x4", "4 x4"}) {
    EXPECT_FALSE(ParseSize(bad, &w, &h, &error)) << bad;
  }
}

TEST(OutputFormats, AreFoundByNameFourCcAndCode) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"yv12", 0x32315659},       {"YV12", 0x32315659},       {"IYUV", 0x56555949},
      {"i420", 0x30323449},       {"I420", 0x30323449},       {"L420", 0x3032344C},
      {"\\V12", 0x3231565C},      {"yv12-fields", 0x3231565C}, {"yuy2", 0x32595559},
      {"rgb32", 0xE436EB7E},      {"0xE436EB7E", 0xE436EB7E}, {"0xe436eb7d", 0xE436EB7D},
      {"3828804475", 0xE436EB7B}, {"RGB555", 0xE436EB7C}};
  for (const auto& c : cases) {
    const OutputFormat* format = FindOutputFormat(std::string(c.first));
    ASSERT_NE(format, nullptr) << c.first;
    EXPECT_EQ(format->code, c.second) << c.first;
  }
  for (const char* unknown : {"", "rgb", "[V12", "KYUV", "0x12345678", "0x1E436EB7E", "yv1"}) {
    EXPECT_EQ(FindOutputFormat(std::string(unknown)), nullptr) << unknown;
  }
  EXPECT_EQ(CodeText(0x3231565C), "\\V12");
  EXPECT_EQ(CodeText(0xE436EB9E), "0xE436EB9E");
}

// The tool lists every code the library accepts, once each, and knows no other.
TEST(OutputFormats, ListEveryCodeTheLibraryAcceptsOnce) {
  for (const idsp::FormatCode& code : idsp::kFormatCodes) {
    int listed = 0;
    for (const OutputFormat& format : OutputFormats()) listed += format.code == code.code;
    EXPECT_EQ(listed, 1) << code.name;
  }
  for (const OutputFormat& format : OutputFormats()) {
    EXPECT_NE(idsp::FindFormatCode(format.code), nullptr) << format.name;
  }
}

TEST(PreviewRgb, WidensEveryPackedLayout) {
  struct Case {
    const char* format;
    std::vector<uint8_t> pixel;
    uint8_t rgb[3];
  };
  const Case cases[] = {
      {"rgb32", {0x10, 0x20, 0x30, 0x00}, {0x30, 0x20, 0x10}},
      {"rgb24", {0x10, 0x20, 0x30}, {0x30, 0x20, 0x10}},
      {"rgb565", {0x00, 0xF8}, {255, 0, 0}},
      {"rgb565", {0xE0, 0x07}, {0, 255, 0}},
      {"rgb565", {0x1F, 0x00}, {0, 0, 255}},
      {"rgb555", {0x00, 0x7C}, {255, 0, 0}},
      {"rgb555", {0xE0, 0x03}, {0, 255, 0}},
      {"rgb555", {0x10, 0x00}, {0, 0, 132}},
      {"yuy2", {255, 128, 0, 128}, {255, 255, 255}},
      {"yuy2", {0, 128, 255, 128}, {0, 0, 0}},
      {"yuy2", {76, 85, 0, 255}, {254, 0, 0}},  // full-range red
  };
  for (const Case& c : cases) {
    const OutputFormat& format = *FindOutputFormat(std::string(c.format));
    OutputFrame frame;
    frame.Prepare(format, PlanarWalk::kCopy, 1, 1, false);
    ASSERT_EQ(frame.storageBytes(), c.pixel.size());
    std::copy(c.pixel.begin(), c.pixel.end(), frame.storage());
    std::vector<uint8_t> rgb;
    PreviewRgb(frame, idsp::ColourModel::kDefault, &rgb);
    ASSERT_EQ(rgb.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rgb[i], c.rgb[i]) << c.format << " channel " << i;
  }
}

}  // namespace
}  // namespace idsp_tool
