// The tool's output frames: whole frames in every format at every size, what
// the converters leave unwritten filled in from the source, planar copies
// exact, field-separated planes laid out field by field.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "convert.h"
#include "core/instruction_sets.h"
#include "frame.h"
#include "output_format.h"
#include "output_frame.h"

namespace idsp_tool {
namespace {

// Odd widths and heights, heights of 4n + 2 and 4n + 1, single lines and columns.
const std::pair<int, int> kSizes[] = {{1, 1}, {2, 2}, {3, 3}, {1, 6}, {6, 1}, {7, 4},  {8, 6},
                                      {5, 7}, {4, 5}, {9, 10}, {17, 14}, {33, 18}, {97, 65}};

Frame RandomFrame(int width, int height, uint32_t seed) {
  Frame frame;
  frame.Resize(width, height);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) frame.Y(y)[x] = static_cast<uint8_t>(random());
  for (int r = 0; r < frame.chromaHeight(); ++r) {
    for (int x = 0; x < frame.chromaWidth(); ++x) {
      frame.U(r)[x] = static_cast<uint8_t>(random());
      frame.V(r)[x] = static_cast<uint8_t>(random());
    }
  }
  return frame;
}

// The frame's bytes as a file holds them.
std::vector<uint8_t> FileBytes(const OutputFrame& frame, bool yuvOrder) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < frame.PlaneCount(); ++i) {
    const PlaneRows plane = frame.Plane(i, yuvOrder);
    for (int row = 0; row < plane.rows; ++row) {
      bytes.insert(bytes.end(), plane.Row(row), plane.Row(row) + plane.rowBytes);
    }
  }
  EXPECT_EQ(bytes.size(), frame.FileBytes());
  return bytes;
}

// The source planes Y, U, V, each row of a plane taken in the order rowOrder
// gives for a plane of that many rows (and luma or not).
template <class RowOrder>
std::vector<uint8_t> SourcePlanes(const Frame& frame, const RowOrder& rowOrder) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < frame.height(); ++y) {
    const uint8_t* line = frame.Y(rowOrder(y, frame.height(), true));
    bytes.insert(bytes.end(), line, line + frame.width());
  }
  for (bool isV : {false, true}) {
    for (int r = 0; r < frame.chromaHeight(); ++r) {
      const int row = rowOrder(r, frame.chromaHeight(), false);
      const uint8_t* samples = isV ? frame.V(row) : frame.U(row);
      bytes.insert(bytes.end(), samples, samples + frame.chromaWidth());
    }
  }
  return bytes;
}

int SameOrder(int row, int, bool) { return row; }

// Field-separated planes of a frame of height h: the first 2F rows as two
// fields (F = h / 2 luma lines, h / 4 chroma rows), then the rows left over.
std::vector<uint8_t> FieldPlanes(const Frame& frame) {
  const int height = frame.height();
  return SourcePlanes(frame, [height](int row, int, bool luma) {
    const int f = luma ? height / 2 : height / 4;
    if (row >= 2 * f) return row;
    return row < f ? 2 * row : 2 * (row - f) + 1;
  });
}

// The frame one column wider, its last luma column repeated: what an odd-width
// YUY2 frame is once its last pixel pair is whole.
Frame WidenedByItsLastColumn(const Frame& frame) {
  Frame wide;
  wide.Resize(frame.width() + 1, frame.height());
  for (int y = 0; y < frame.height(); ++y) {
    memcpy(wide.Y(y), frame.Y(y), frame.width());
    wide.Y(y)[frame.width()] = frame.Y(y)[frame.width() - 1];
  }
  for (int r = 0; r < frame.chromaHeight(); ++r) {
    memcpy(wide.U(r), frame.U(r), frame.chromaWidth());
    memcpy(wide.V(r), frame.V(r), frame.chromaWidth());
  }
  return wide;
}

// Converts with the buffer filled with garbage beforehand: fill decides it.
std::vector<uint8_t> ConvertOver(uint8_t fill, const Converter& converter, const Frame& source,
                                 const idsp_params& params, bool yuvOrder) {
  OutputFrame output;
  EXPECT_EQ(converter.Convert(source, params, &output), IDSP_S_OK);
  memset(output.storage(), fill, output.storageBytes());
  EXPECT_EQ(converter.Convert(source, params, &output), IDSP_S_OK);
  return FileBytes(output, yuvOrder);
}

struct Request {
  const OutputFormat* format;
  Deinterlacing deinterlace;
  int32_t isa;
};

// Every request this build serves, of the formats keep holds for.
std::vector<Request> Requests(bool (*keep)(const OutputFormat&)) {
  std::vector<Request> requests;
  for (const OutputFormat& format : OutputFormats()) {
    if (!keep(format)) continue;
    for (Deinterlacing deinterlace : {Deinterlacing::kOff, Deinterlacing::kBlend}) {
      for (const idsp::NamedCeiling& limit : idsp::LimitingCeilings()) {
        const int32_t isa = static_cast<int32_t>(limit.ceiling);
        Converter converter;
        if (converter.Create(format, deinterlace, isa) == IDSP_S_OK) {
          requests.push_back({&format, deinterlace, isa});
        }
      }
    }
  }
  return requests;
}

class WholeFrames : public ::testing::TestWithParam<Request> {};
class PlanarFrames : public ::testing::TestWithParam<Request> {};
class Yuy2Frames : public ::testing::TestWithParam<Request> {};
class PackedFrames : public ::testing::TestWithParam<Request> {};

std::string RequestName(const ::testing::TestParamInfo<Request>& info) {
  std::string name = info.param.format->name + (info.param.deinterlace == Deinterlacing::kBlend ? "_deint" : "") + "_isa" +
                     std::to_string(info.param.isa);
  for (char& c : name) c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Every byte of the file comes from the frame: two conversions over buffers
// filled with different garbage give the same bytes.
TEST_P(WholeFrames, EveryByteIsWritten) {
  const Request& request = GetParam();
  Converter converter;
  ASSERT_EQ(converter.Create(*request.format, request.deinterlace, request.isa), IDSP_S_OK);
  for (const auto& size : kSizes) {
    for (int32_t interlaced : {0, 1}) {
      const Frame source = RandomFrame(size.first, size.second, 7 * size.first + size.second);
      const idsp_params params{0, interlaced};
      EXPECT_EQ(ConvertOver(0x00, converter, source, params, false),
                ConvertOver(0xFF, converter, source, params, false))
          << converter.className() << " " << size.first << "x" << size.second;
    }
  }
}

// Planar output at offset 0: a copy of the source (fields apart, in field
// order); where the deinterlacing classes leave chroma, the unblended source.
TEST_P(PlanarFrames, HoldTheSource) {
  const Request& request = GetParam();
  Converter converter;
  ASSERT_EQ(converter.Create(*request.format, request.deinterlace, request.isa), IDSP_S_OK);
  for (const auto& size : kSizes) {
    const int w = size.first, h = size.second;
    const Frame source = RandomFrame(w, h, 3 * w + h);
    OutputFrame output;
    ASSERT_EQ(converter.Convert(source, {0, 1}, &output), IDSP_S_OK);
    const std::vector<uint8_t> bytes = FileBytes(output, true);
    // In the format's own order the chroma planes of a V-first format swap.
    std::vector<uint8_t> swapped = bytes;
    if (VBeforeU(*request.format)) {
      const size_t luma = static_cast<size_t>(w) * h, chroma = (bytes.size() - luma) / 2;
      std::copy(bytes.begin() + luma + chroma, bytes.end(), swapped.begin() + luma);
      std::copy(bytes.begin() + luma, bytes.begin() + luma + chroma, swapped.begin() + luma + chroma);
    }
    EXPECT_EQ(FileBytes(output, false), swapped);
    const std::string where = std::string(converter.className()) + " " + std::to_string(w) + "x" +
                              std::to_string(h);
    if (output.walk() == PlanarWalk::kFields) {
      EXPECT_EQ(bytes, FieldPlanes(source)) << where;
    } else if (output.walk() == PlanarWalk::kCopy) {
      EXPECT_EQ(bytes, SourcePlanes(source, SameOrder)) << where;
    } else {
      // Blended luma and chroma aside, the last chroma column and row of an
      // odd size are the source's.
      const std::vector<uint8_t> planes = SourcePlanes(source, SameOrder);
      const int cw = source.chromaWidth(), ch = source.chromaHeight();
      for (int plane = 0; plane < 2; ++plane) {
        const size_t start = static_cast<size_t>(w) * h + static_cast<size_t>(plane) * cw * ch;
        for (int r = 0; r < ch; ++r) {
          for (int x = 0; x < cw; ++x) {
            if (2 * r + 1 < h && 2 * x + 1 < w) continue;  // written by the converter
            const size_t at = start + static_cast<size_t>(r) * cw + x;
            EXPECT_EQ(bytes[at], planes[at]) << where << " plane " << plane << " (" << x << ", " << r << ")";
          }
        }
      }
    }
  }
}

// YUY2 at an odd width: the last pair is as if the frame were one column
// wider with its last column repeated (second luma as the first, V of the
// column on every line, as the converter chooses its chroma row).
TEST_P(Yuy2Frames, HaveWholePairsAtOddWidths) {
  const Request& request = GetParam();
  Converter converter;
  ASSERT_EQ(converter.Create(*request.format, request.deinterlace, request.isa), IDSP_S_OK);
  for (const auto& size : kSizes) {
    if (size.first % 2 == 0) continue;
    for (const idsp_params params : {idsp_params{0, 0}, idsp_params{0, 1}, idsp_params{40, 1}}) {
      const Frame source = RandomFrame(size.first, size.second, 5 * size.first + size.second);
      OutputFrame odd, even;
      ASSERT_EQ(converter.Convert(source, params, &odd), IDSP_S_OK);
      ASSERT_EQ(converter.Convert(WidenedByItsLastColumn(source), params, &even), IDSP_S_OK);
      EXPECT_EQ(FileBytes(odd, false), FileBytes(even, false))
          << converter.className() << " " << size.first << "x" << size.second << " interlaced "
          << params.interlaced << " offset " << params.luma_offset;
    }
  }
}

// Flipped, the packed lines come bottom-up in memory and in the file, and the
// picture lines are the same.
TEST_P(PackedFrames, FlipReversesTheLines) {
  const Request& request = GetParam();
  Converter plain, flipped;
  ASSERT_EQ(plain.Create(*request.format, request.deinterlace, request.isa), IDSP_S_OK);
  ASSERT_EQ(flipped.Create(*request.format, request.deinterlace, request.isa, true), IDSP_S_OK);
  for (const auto& size : kSizes) {
    const Frame source = RandomFrame(size.first, size.second, size.first + 11 * size.second);
    OutputFrame up, down;
    ASSERT_EQ(plain.Convert(source, {20, 1}, &up), IDSP_S_OK);
    ASSERT_EQ(flipped.Convert(source, {20, 1}, &down), IDSP_S_OK);
    const PlaneRows upRows = up.Plane(0, false), downRows = down.Plane(0, false);
    ASSERT_EQ(upRows.rows, downRows.rows);
    ASSERT_EQ(upRows.rowBytes, downRows.rowBytes);
    for (int y = 0; y < upRows.rows; ++y) {
      EXPECT_EQ(0, memcmp(upRows.Row(y), downRows.Row(upRows.rows - 1 - y), upRows.rowBytes))
          << plain.className() << " " << size.first << "x" << size.second << " line " << y;
      EXPECT_EQ(0, memcmp(up.PictureLine(y), down.PictureLine(y), upRows.rowBytes));
    }
  }
}

bool AnyFormat(const OutputFormat&) { return true; }

INSTANTIATE_TEST_SUITE_P(EveryFormat, WholeFrames, ::testing::ValuesIn(Requests(AnyFormat)),
                         RequestName);
INSTANTIATE_TEST_SUITE_P(EveryFormat, PlanarFrames, ::testing::ValuesIn(Requests(IsPlanar)),
                         RequestName);
INSTANTIATE_TEST_SUITE_P(EveryFormat, PackedFrames, ::testing::ValuesIn(Requests(IsPacked)),
                         RequestName);
INSTANTIATE_TEST_SUITE_P(EveryFormat, Yuy2Frames, ::testing::ValuesIn(Requests(IsYuy2)),
                         RequestName);

// The last luma line of an odd height, which the field-separating converters
// leave, gets the brightness offset as the converter gives it to the others
// (the SIMD classes take its low byte): with the source's last line a copy of
// its first, the two output lines agree.
TEST(FieldSeparatedOutput, TheLineLeftOverIsBrightenedLikeTheOthers) {
  for (const idsp::NamedCeiling& limit : idsp::LimitingCeilings()) {
    const int32_t isa = static_cast<int32_t>(limit.ceiling);
    Converter converter;
    ASSERT_EQ(converter.Create(*FindOutputFormat(std::string("lyuv")), Deinterlacing::kOff, isa), IDSP_S_OK);
    for (int height : {3, 5, 7, 9}) {
      Frame source = RandomFrame(13, height, height);
      memcpy(source.Y(height - 1), source.Y(0), 13);
      for (int32_t offset : {40, -60, 200, -300}) {
        OutputFrame output;
        ASSERT_EQ(converter.Convert(source, {offset, 0}, &output), IDSP_S_OK);
        const PlaneRows luma = output.Plane(0, false);
        EXPECT_EQ(0, memcmp(luma.Row(height - 1), luma.Row(0), 13))
            << converter.className() << " height " << height << " offset " << offset;
      }
    }
  }
}

}  // namespace
}  // namespace idsp_tool
