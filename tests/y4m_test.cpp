// The tool's input side (YUV4MPEG2 and raw frame readers) and output side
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

// The stream is a std::string and not a C string, because one row holds a zero byte in the middle
// of a tag.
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

// Carries no state of its own; each row of the table becomes a separate test, so one bad row does
// not hide the rest.
class Y4mBadHeader : public ::testing::TestWithParam<BadHeader> {};

TEST_P(Y4mBadHeader, IsRefusedWithAReason) {
  const BadHeader& bad = GetParam();
  // The size is passed beside the pointer, so the row with the zero byte reaches the reader whole.
  // The string, the source and the reader are made in this order because each uses the one before
  // it.
  MemorySource source(reinterpret_cast<const uint8_t*>(bad.stream.data()), bad.stream.size());
  Y4mReader reader(source);
  std::string error;
  EXPECT_FALSE(reader.Open(&error));
  // Looks for the row's text anywhere in the message, so the wording around it may change without
  // breaking the table.
  EXPECT_NE(error.find(bad.message), std::string::npos) << "error: " << error;
}

INSTANTIATE_TEST_SUITE_P(Table, Y4mBadHeader, ::testing::ValuesIn(kBadHeaders));

// Writes a stream's frames as the file holds them: planes one after another.
std::string PlanesOf(int width, int height, int seed) {
  // The length comes from FrameBytes: a 5x3 frame has 15 luma bytes and two chroma planes of 3x2,
  // 27 in all.
  std::string planes(static_cast<size_t>(FrameBytes(width, height)), '\0');
  // Each byte is 7 more than the last, cut to 8 bits: seed 1 gives 1, 8, 15 and so on. As 7 is
  // odd, 256 bytes pass before a value returns, so a line or plane read a few bytes off does not
  // match.
  for (size_t i = 0; i < planes.size(); ++i) planes[i] = static_cast<char>(seed + i * 7);
  return planes;
}

// The same for a frame of any source: its planes one after another.
std::string SourcePlanesOf(const idsp::SourceDescriptor& layout, int width, int height, int seed) {
  // Here the layout decides the length: 5x3 takes 27 bytes as 4:2:0, 33 as 4:2:2 and 45 as 4:4:4.
  std::string planes(static_cast<size_t>(FrameBytes(layout, width, height)), '\0');
  for (size_t i = 0; i < planes.size(); ++i) planes[i] = static_cast<char>(seed + i * 7);
  return planes;
}

// Compares every plane of a frame with the planes it came from, each line of
// its own size.
void ExpectPlanesHold(const Frame& frame, const std::string& planes) {
  // Runs on through all planes without a reset, since the expected bytes are packed with no gaps,
  // while the frame may pad its lines up to the pitch.
  size_t at = 0;
  for (int plane = 0; plane < frame.planeCount(); ++plane) {
    // A pitch smaller than the line would make neighbouring lines overlap. An ASSERT here ends
    // this helper only; the calling test goes on.
    ASSERT_GE(frame.planePitch(plane), frame.rowBytes(plane));
    for (int r = 0; r < frame.rows(plane); ++r)
      for (int x = 0; x < frame.rowBytes(plane); ++x, ++at)
        ASSERT_EQ(frame.Line(plane, r)[x], static_cast<uint8_t>(planes[at]))
            << frame.source().name << " plane " << plane << " line " << r << " byte " << x;
  }
  // Catches a frame that reports too few planes, lines or bytes a line, for which each single
  // comparison above would still succeed.
  EXPECT_EQ(at, planes.size());
}

// Compares a frame read into the even-pitched layout with the planes it came from.
void ExpectFrameHolds(const Frame& frame, const std::string& planes) {
  const int w = frame.width(), h = frame.height(), cw = frame.chromaWidth(), ch = frame.chromaHeight();
  // The even pitch is a property of this layout even for odd widths, so a 5 pixel line must have
  // at least one byte of padding.
  ASSERT_EQ(frame.pitch() % 2, 0);
  ASSERT_GE(frame.chromaPitch(), cw);
  // Walks the expected bytes in file order, Y then U then V, and skips the padding at the end of
  // each frame line.
  size_t at = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, ++at) ASSERT_EQ(frame.Y(y)[x], static_cast<uint8_t>(planes[at]));
  // Pass 0 reads U and pass 1 reads V, which is the order the stream stores them in.
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < ch; ++r)
      for (int x = 0; x < cw; ++x, ++at)
        ASSERT_EQ((pass == 0 ? frame.U(r) : frame.V(r))[x], static_cast<uint8_t>(planes[at]));
}

// Sizes with odd widths and heights, single lines and columns.
const std::pair<int, int> kSourceSizes[] = {{1, 1}, {2, 2}, {5, 3}, {1, 4}, {6, 1}, {33, 17}};

TEST(Y4mReader, ReadsFramesOfAnySizeWithTheirOwnChromaSize) {
  for (const auto& size : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {5, 3}, {33, 17}, {64, 48}}) {
    const std::string header = "YUV4MPEG2 W" + std::to_string(size.first) + " H" +
                               std::to_string(size.second) + " F30000:1001 It A1:1 C420mpeg2 XYSCSS=420MPEG2\n";
    const std::string first = PlanesOf(size.first, size.second, 1);
    // Another seed than the first frame's, so a reader that left the old samples in place would
    // fail on the second frame.
    const std::string second = PlanesOf(size.first, size.second, 99);
    // The second frame header carries a parameter after the word FRAME. The reader has to step
    // over it up to the line end, or the samples would start too early.
    const std::string stream = header + "FRAME\n" + first + "FRAME Ixyz\n" + second;
    MemorySource source(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
    Y4mReader reader(source);
    std::string error;
    ASSERT_TRUE(reader.Open(&error)) << error;
    EXPECT_EQ(reader.info().width, size.first);
    EXPECT_EQ(reader.info().height, size.second);
    EXPECT_EQ(reader.info().frameRate, "30000:1001");
    EXPECT_TRUE(reader.info().InterlacedChroma());
    // One Frame serves both reads, so Next must also work on a frame that is already filled.
    Frame frame;
    ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame) << error;
    ExpectFrameHolds(frame, first);
    ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame) << error;
    ExpectFrameHolds(frame, second);
    // The stream stops exactly after a frame, which is a normal end; a stream that stops inside a
    // frame or its header is an error instead.
    EXPECT_EQ(reader.Next(&frame, &error), ReadStatus::kEnd);
  }
}

// Every C tag the tool reads names the source its frames are read as, with
// each plane at its own size; FFmpeg writes C422 and C444 for yuv422p and
// yuv444p.
TEST(Y4mReader, ReadsEachColourSpaceAsItsSource) {
  // The tags bring their own leading space, so the empty row yields a header with no C tag at all,
  // which is read as 4:2:0.
  const std::pair<const char*, const idsp::SourceDescriptor*> cases[] = {
      {"", &idsp::kI420Source},          {" C420jpeg", &idsp::kI420Source},
      {" C420mpeg2", &idsp::kI420Source}, {" C420paldv", &idsp::kI420Source},
      {" C420", &idsp::kI420Source},      {" C422 XYSCSS=422", &idsp::kI422Source},
      {" C444 XYSCSS=444", &idsp::kI444Source}};
  for (const auto& c : cases) {
    for (const auto& size : kSourceSizes) {
      const std::string what = std::string(c.first) + " " + std::to_string(size.first) + "x" +
                               std::to_string(size.second);
      const std::string header = "YUV4MPEG2 W" + std::to_string(size.first) + " H" +
                                 std::to_string(size.second) + " F25:1 Ip" + c.first + "\n";
      const std::string first = SourcePlanesOf(*c.second, size.first, size.second, 3);
      const std::string second = SourcePlanesOf(*c.second, size.first, size.second, 40);
      const std::string stream = header + "FRAME\n" + first + "FRAME\n" + second;
      MemorySource source(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
      Y4mReader reader(source);
      std::string error;
      ASSERT_TRUE(reader.Open(&error)) << what << ": " << error;
      // Compares addresses: the stream info points at the library's shared descriptor and not at a
      // copy of it.
      EXPECT_EQ(reader.info().source, c.second) << what;
      // The 6 extra bytes are the line "FRAME\n" that stands before the samples of each frame.
      EXPECT_EQ(reader.BytesPerFrame(), static_cast<int64_t>(first.size()) + 6) << what;
      Frame frame;
      ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame) << what << ": " << error;
      // The frame takes its layout from the stream, since the test never sets one on it.
      EXPECT_EQ(&frame.source(), c.second) << what;
      ExpectPlanesHold(frame, first);
      ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame) << what << ": " << error;
      ExpectPlanesHold(frame, second);
      EXPECT_EQ(reader.Next(&frame, &error), ReadStatus::kEnd) << what;
    }
  }
}

// Bytes of a frame of each source, at odd sizes where its lines round up
// to whole chroma samples or pixel pairs.
TEST(FrameBytes, FollowTheLayoutOfEachSource) {
  struct Case {
    const idsp::SourceDescriptor* source;
    int width, height;
    int64_t bytes;
  };
  // The sums are written out by hand as a check on FrameBytes. At 5x3, NV12 has 15 luma bytes and
  // 2 lines of 3 chroma pairs, 15 + 6 * 2 = 27, and YUY2 has 3 pixel pairs of 4 bytes on each of 3
  // lines, 12 * 3 = 36. Even a 1x1 frame needs a whole chroma pair, so NV12 takes 3 bytes there.
  const Case cases[] = {
      {&idsp::kI420Source, 5, 3, 15 + 2 * 3 * 2}, {&idsp::kNv12Source, 5, 3, 15 + 6 * 2},
      {&idsp::kNv21Source, 5, 3, 15 + 6 * 2},     {&idsp::kI422Source, 5, 3, 15 + 2 * 3 * 3},
      {&idsp::kI444Source, 5, 3, 3 * 15},         {&idsp::kYuy2Source, 5, 3, 12 * 3},
      {&idsp::kUyvySource, 5, 3, 12 * 3},         {&idsp::kNv12Source, 1, 1, 1 + 2},
      {&idsp::kYuy2Source, 1, 2, 4 * 2},          {&idsp::kI422Source, 4, 2, 8 + 2 * 2 * 2},
      {&idsp::kI444Source, 1, 1, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameBytes(*c.source, c.width, c.height), c.bytes)
        << c.source->name << " " << c.width << "x" << c.height;
  }
}

TEST(Y4mReader, TheInterlaceTagSetsTheChromaDefault) {
  // No tag, progressive and unknown count as not interlaced; top first, bottom first and mixed
  // count as interlaced.
  const std::pair<const char*, bool> cases[] = {
      {"", false}, {" Ip", false}, {" I?", false}, {" It", true}, {" Ib", true}, {" Im", true}};
  for (const auto& c : cases) {
    StreamInfo info;
    std::string error;
    // ParseY4mHeader takes the header line without its line end, unlike the streams given to the
    // reader.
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
    // Tags left out of the input appear with their defaults: rate 25:1, aspect 0:0 and C420jpeg.
    // The interlace letter comes from the parsed info because one of the rows sets It. The X tags
    // go last, even where the input had them between the width and the height.
    std::string expected = "YUV4MPEG2 W4 H2 F25:1 I" + std::string(1, info.interlace) +
                           " A0:0 C420jpeg";
    for (const std::string& tag : c.second) expected += " " + tag;
    EXPECT_EQ(Y4mHeader(info), expected + "\n") << c.first;
    // Reads the written header back, so the tags must survive a full round trip and not only one
    // pass.
    StreamInfo again;
    ASSERT_TRUE(ParseY4mHeader(expected, &again, &error)) << error;
    EXPECT_EQ(again.xTags, c.second) << c.first;
  }
}

// Headers as FFmpeg's yuv4mpegpipe muxer writes them (rates of any size, the
// unknown aspect ratio 0:0, its X tags), and an X tag of UTF-8 text.
TEST(Y4mHeader, ReadsTheHeadersFfmpegWrites) {
  // Only acceptance is checked here. The last header has bytes above 0x7F in its X tag, which
  // pass, whereas the table of bad headers has control bytes such as 0x1B refused.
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

// The first text follows a complete good frame in the stream, and the second is a part of the
// error that the next read must give.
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
  // A 4x2 frame is 8 luma bytes and 2 for each chroma plane, which gives the 12 in the messages.
  const std::string good = "FRAME\n" + PlanesOf(4, 2, 3);
  for (const BadFrame& bad : kBadFrames) {
    const std::string stream = "YUV4MPEG2 W4 H2\n" + good + bad.afterHeader;
    MemorySource source(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
    Y4mReader reader(source);
    std::string error;
    ASSERT_TRUE(reader.Open(&error)) << error;
    Frame frame;
    // The good frame has to be delivered first: damage later in the stream must not spoil what
    // came before it.
    ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame) << error;
    // A stream that breaks off must give an error and not kEnd, or the tool would take a cut file
    // for a complete one.
    EXPECT_EQ(reader.Next(&frame, &error), ReadStatus::kError) << bad.message;
    EXPECT_NE(error.find(bad.message), std::string::npos) << "error: " << error;
  }
}

TEST(RawFrameReader, ReadsWholeFramesAndRefusesAPartialOneOrNone) {
  const std::string first = PlanesOf(5, 3, 7);
  // One whole frame of 27 bytes and 4 bytes of a second one, hence "4 of 27" in the message below.
  const std::string stream = first + first.substr(0, 4);
  MemorySource source(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
  // Raw frames carry no header, so the size has to be given to the reader.
  RawFrameReader reader(source, 5, 3);
  Frame frame;
  std::string error;
  ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame);
  ExpectFrameHolds(frame, first);
  EXPECT_EQ(reader.Next(&frame, &error), ReadStatus::kError);
  EXPECT_NE(error.find("truncated: 4 of 27 bytes"), std::string::npos) << error;

  // A null pointer with size 0 is a valid empty source. With no frame read at all the reader
  // reports an error, not the end of the stream.
  MemorySource empty(nullptr, 0);
  RawFrameReader emptyReader(empty, 5, 3);
  EXPECT_EQ(emptyReader.Next(&frame, &error), ReadStatus::kError);
  EXPECT_NE(error.find("empty input"), std::string::npos) << error;
}

// Raw frames of every source: whole frames read plane by plane, a short
// last frame refused with the count of its bytes, none at all refused, and
// a stream header where raw frames were promised named.
TEST(RawFrameReader, ReadsWholeFramesOfEverySource) {
  for (const idsp::SourceDescriptor* layout : idsp::kSources) {
    for (const auto& size : kSourceSizes) {
      const std::string what = std::string(layout->name) + " " + std::to_string(size.first) +
                               "x" + std::to_string(size.second);
      const std::string first = SourcePlanesOf(*layout, size.first, size.second, 7);
      const std::string second = SourcePlanesOf(*layout, size.first, size.second, 70);
      // Always a true part of a frame: the smallest one here has 3 bytes, and 3 / 2 + 1 = 2, so
      // the rest is never empty and never whole.
      const size_t cut = first.size() / 2 + 1;
      // Two whole frames come before the cut one, so the reader must find the second frame right
      // behind the first with no separator.
      const std::string stream = first + second + first.substr(0, cut);
      MemorySource source(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
      RawFrameReader reader(source, size.first, size.second, *layout);
      EXPECT_EQ(reader.BytesPerFrame(), static_cast<int64_t>(first.size())) << what;
      Frame frame;
      std::string error;
      ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame) << what << ": " << error;
      // Again an address comparison: the frame refers to the same descriptor the reader was given.
      EXPECT_EQ(&frame.source(), layout) << what;
      ExpectPlanesHold(frame, first);
      ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame) << what << ": " << error;
      ExpectPlanesHold(frame, second);
      EXPECT_EQ(reader.Next(&frame, &error), ReadStatus::kError) << what;
      // Both counts are worked out from the data, as they differ for each source and size.
      const std::string truncated =
          "truncated: " + std::to_string(cut) + " of " + std::to_string(first.size()) + " bytes";
      EXPECT_NE(error.find(truncated), std::string::npos) << what << ": " << error;
    }
    // The messages name the source by this text, so the checks hold for each layout without a
    // table of names.
    const std::string name = SourceText(*layout);
    MemorySource empty(nullptr, 0);
    RawFrameReader emptyReader(empty, 5, 3, *layout);
    Frame frame;
    std::string error;
    EXPECT_EQ(emptyReader.Next(&frame, &error), ReadStatus::kError);
    EXPECT_NE(error.find("empty input (no " + name + " frame)"), std::string::npos) << error;
    // 64 * 64 * 3 spaces are as many bytes as a 4:4:4 frame of this size. With the header in front
    // there is enough for a frame of that layout, so the refusal has to come from the leading
    // signature and not from a lack of bytes.
    const std::string y4m = "YUV4MPEG2 W64 H64 F25:1 " + std::string(64 * 64 * 3, ' ');
    MemorySource header(reinterpret_cast<const uint8_t*>(y4m.data()), y4m.size());
    RawFrameReader headerReader(header, 64, 64, *layout);
    EXPECT_EQ(headerReader.Next(&frame, &error), ReadStatus::kError);
    EXPECT_NE(error.find("YUV4MPEG2 stream, not raw " + name), std::string::npos) << error;
  }
}

TEST(FindSourceByName, KnowsTheNameOfEverySourceAndNoOther) {
  for (const idsp::SourceDescriptor* source : idsp::kSources) {
    EXPECT_EQ(FindSourceByName(source->name), source) << source->name;
  }
  // The match is exact: capitals ("I420"), a mere beginning ("nv") and a name with something added
  // ("i4200") are all unknown. Output format names, in contrast, are found in either case.
  for (const char* unknown : {"", "I420", "nv", "yuv420p", "y42b", "i4200"}) {
    EXPECT_EQ(FindSourceByName(unknown), nullptr) << unknown;
  }
}

// The header of the 4:2:0 frames converted from a stream: a 4:2:2 or 4:4:4
// one becomes C420jpeg (chroma averaged over row and column pairs is sited
// centred), its XYSCSS tag made to match and its other tags kept; a 4:2:0
// stream keeps its siting and tags as they came.
TEST(Y4mHeader, OfConverted420FramesNamesTheSitingTheyHave) {
  // Each pair is an input header and the full header expected for the output. The third row has no
  // XYSCSS tag and gets none; the tag is only rewritten where it is present. Missing rate,
  // interlace and aspect tags come out as F25:1, Ip and A0:0.
  const std::pair<const char*, const char*> cases[] = {
      {"YUV4MPEG2 W4 H2 F25:1 It A1:1 C422 XYSCSS=422 XCOLORRANGE=LIMITED",
       "YUV4MPEG2 W4 H2 F25:1 It A1:1 C420jpeg XYSCSS=420JPEG XCOLORRANGE=LIMITED\n"},
      {"YUV4MPEG2 W5 H3 F30000:1001 Ip A0:0 C444 XYSCSS=444",
       "YUV4MPEG2 W5 H3 F30000:1001 Ip A0:0 C420jpeg XYSCSS=420JPEG\n"},
      {"YUV4MPEG2 W4 H2 C422 Xcomment",
       "YUV4MPEG2 W4 H2 F25:1 Ip A0:0 C420jpeg Xcomment\n"},
      {"YUV4MPEG2 W4 H2 It C420mpeg2 XYSCSS=420MPEG2",
       "YUV4MPEG2 W4 H2 F25:1 It A0:0 C420mpeg2 XYSCSS=420MPEG2\n"},
      {"YUV4MPEG2 W4 H2 C420paldv XYSCSS=420PALDV",
       "YUV4MPEG2 W4 H2 F25:1 Ip A0:0 C420paldv XYSCSS=420PALDV\n"},
      {"YUV4MPEG2 W4 H2 C420 XYSCSS=420", "YUV4MPEG2 W4 H2 F25:1 Ip A0:0 C420 XYSCSS=420\n"},
  };
  for (const auto& c : cases) {
    StreamInfo info;
    std::string error;
    ASSERT_TRUE(ParseY4mHeader(c.first, &info, &error)) << error;
    // Converting the info must change its source as well as its tags, because the frames written
    // under this header are 4:2:0 whatever the input was.
    const StreamInfo converted = Converted420Stream(info);
    EXPECT_EQ(Y4mHeader(converted), c.second) << c.first;
    EXPECT_EQ(converted.source, &idsp::kI420Source) << c.first;
  }
}

TEST(ParseSize, TakesWxHWithinTheLimits) {
  int w = 0, h = 0;
  std::string error;
  EXPECT_TRUE(ParseSize("1920x1080", &w, &h, &error));
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  // "0x10" is not taken as a hexadecimal number but as width 0 and height 10, which is out of
  // range. 16384x16384 has sides that are each allowed but too many pixels in all, while 20000x20
  // fails on its width alone.
  for (const char* bad : {"", "1920", "x1080", "1920x", "0x10", "10x0", "-4x4", "4x-4", "20000x20",
                          "16384x16384", "4x4x4", "4 x4"}) {
    EXPECT_FALSE(ParseSize(bad, &w, &h, &error)) << bad;
  }
}

TEST(OutputFormats, AreFoundByNameFourCcAndCode) {
  // A four-character code has its first character in the lowest byte: 'Y' 0x59, 'V' 0x56, '1'
  // 0x31, '2' 0x32 make 0x32315659. The codes with no readable characters are found by number, in
  // hexadecimal of either case or in decimal: 3828804475 is 0xE436EB7B.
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
  // "0x1E436EB7E" needs 33 bits. Cut to 32 it would become 0xE436EB7E, the code of rgb32, so the
  // parser must refuse the overflow and not wrap. "yv1" shows that the beginning of a name is not
  // enough.
  for (const char* unknown : {"", "rgb48", "[V12", "KYUV", "0x12345678", "0x1E436EB7E", "yv1"}) {
    EXPECT_EQ(FindOutputFormat(std::string(unknown)), nullptr) << unknown;
  }
  // The lowest byte comes first: 0x5C is the backslash, followed by V, 1 and 2. The second code
  // has bytes that are not printable characters, so it is written in hexadecimal.
  EXPECT_EQ(CodeText(0x3231565C), "\\V12");
  EXPECT_EQ(CodeText(0xE436EB9E), "0xE436EB9E");
}

// The tool lists every code the library accepts, once each, and knows no other.
TEST(OutputFormats, ListEveryCodeTheLibraryAcceptsOnce) {
  for (const idsp::FormatCode& code : idsp::kFormatCodes) {
    int listed = 0;
    // Each match adds 1, so a missing code gives 0 and one listed twice gives 2; both fail.
    for (const OutputFormat& format : OutputFormats()) listed += format.code == code.code;
    EXPECT_EQ(listed, 1) << code.name;
  }
  // The other direction: a format that only the tool knew would pass the count above and is caught
  // here.
  for (const OutputFormat& format : OutputFormats()) {
    EXPECT_NE(idsp::FindFormatCode(format.code), nullptr) << format.name;
  }
}

TEST(PreviewRgb, WidensEveryPackedLayout) {
  // The pixel holds the bytes in memory order, and rgb the expected preview with red first.
  struct Case {
    const char* format;
    std::vector<uint8_t> pixel;
    uint8_t rgb[3];
  };
  // The 32 and 24 bit layouts store blue first, so 10 20 30 becomes 30 20 10. The 16 bit ones are
  // little-endian: 00 F8 is 0xF800, the five red bits. Five bits are stretched to the full range,
  // so blue 16 of 31 becomes 132. In the last row luma 76 with V at 255 gives red 76 + 1.402 *
  // 127, about 254.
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
    // A single pixel is the smallest frame. YUY2 still stores a whole pair, so its rows have 4
    // bytes; their two luma values differ, which shows that the preview takes the first.
    frame.Prepare(format, PlanarWalk::kCopy, 1, 1, false);
    // Has to come before the copy, which would run past the storage if the sizes differed. It also
    // pins down that the lines have no padding: one rgb24 pixel takes 3 bytes.
    ASSERT_EQ(frame.storageBytes(), c.pixel.size());
    std::copy(c.pixel.begin(), c.pixel.end(), frame.storage());
    std::vector<uint8_t> rgb;
    PreviewRgb(frame, idsp::ColourModel::kDefault, &rgb);
    // Stops this test on a wrong size, since the loop below reads three elements without a check.
    ASSERT_EQ(rgb.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rgb[i], c.rgb[i]) << c.format << " channel " << i;
  }
}

}  // namespace
}  // namespace idsp_tool
