// The tool's adaptive deinterlacing through its worker pool: every output
// frame equals the library's own field call on the same source frames with
// their neighbours (none before the first, none after the last), at frame and
// field rate, in both field orders, on one thread and several; a --frames
// limit writes what the whole run begins with, and a stream that breaks off
// keeps the frames before the break.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "convert.h"
#include "idsp/idsp.hpp"
#include "output_file.h"
#include "output_format.h"
#include "pipeline.h"
#include "y4m.h"

namespace idsp_tool {
namespace {

// A source frame as a host holds it: planes packed tightly, chroma
// (width + 1) / 2 samples a row (the tool lays them out at its own pitches).
struct PackedFrame {
  std::vector<uint8_t> y, u, v;
};

std::vector<PackedFrame> RandomFrames(int count, int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  const size_t chroma = size_t((width + 1) / 2) * ((height + 1) / 2);
  std::vector<PackedFrame> frames(count);
  for (PackedFrame& frame : frames) {
    for (auto* plane : {&frame.y, &frame.u, &frame.v}) {
      plane->resize(plane == &frame.y ? size_t(width) * height : chroma);
      for (uint8_t& sample : *plane) sample = static_cast<uint8_t>(random());
    }
  }
  return frames;
}

// The frames as a YUV4MPEG2 stream; cutBytes leaves out the last bytes.
std::vector<uint8_t> Y4mStream(const std::vector<PackedFrame>& frames, int width, int height,
                               size_t cutBytes = 0) {
  const std::string header =
      "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F25:1 It\n";
  std::vector<uint8_t> stream(header.begin(), header.end());
  for (const PackedFrame& frame : frames) {
    for (const char c : std::string("FRAME\n")) stream.push_back(static_cast<uint8_t>(c));
    for (const auto* plane : {&frame.y, &frame.u, &frame.v}) {
      stream.insert(stream.end(), plane->begin(), plane->end());
    }
  }
  stream.resize(stream.size() - cutBytes);
  return stream;
}

// Bytes of one output frame in a raw file: packed lines, or the planes in
// the format's order, without padding.
std::vector<int> PlaneLineBytes(const OutputFormat& format, int width) {
  const int chromaWidth = (width + 1) / 2;
  if (IsPlanar(format)) return {width, chromaWidth, chromaWidth};
  if (IsYuy2(format)) return {4 * chromaWidth};
  return {width * idsp::PackedBytesPerPixel(*format.output)};
}

// The library's field call on frames[index] and its neighbours (the first
// `available` frames of the stream exist), into the raw file's layout.
std::vector<uint8_t> LibraryField(const OutputFormat& format, int32_t isa, int32_t brightness,
                                  const std::vector<PackedFrame>& frames, size_t index,
                                  size_t available, int width, int height, int32_t fieldOrder,
                                  int32_t field) {
  const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
  const std::vector<int> lineBytes = PlaneLineBytes(format, width);
  std::vector<uint8_t> out;
  size_t planeStart[3] = {};
  for (size_t p = 0; p < lineBytes.size(); ++p) {
    planeStart[p] = out.size();
    out.resize(out.size() + size_t(lineBytes[p]) * (p == 0 ? height : chromaHeight));
  }
  idsp_image destination{};
  for (size_t p = 0; p < lineBytes.size(); ++p) {
    destination.data[p] = out.data() + planeStart[p];
    destination.pitch[p] = lineBytes[p];
  }
  const auto image = [&](size_t i) {
    return idsp_const_image{{frames[i].y.data(), frames[i].u.data(), frames[i].v.data()},
                            {width, chromaWidth, chromaWidth}};
  };
  const idsp_const_image current = image(index);
  const idsp_const_image previous = index > 0 ? image(index - 1) : current;
  const idsp_const_image next = index + 1 < available ? image(index + 1) : current;
  const idsp_field_source source{index > 0 ? &previous : nullptr, &current,
                                 index + 1 < available ? &next : nullptr, fieldOrder, field};
  const idsp_options options = idsp::Options().Mode(IDSP_MODE_ADAPTIVE).IsaCeiling(isa);
  idsp_converter* converter = nullptr;
  EXPECT_EQ(idsp_create_with_options(format.code, &options, &converter), IDSP_S_OK);
  const idsp_params params{brightness, 0};
  EXPECT_EQ(idsp_process_fields(converter, &destination, &source, width, height, &params),
            IDSP_S_OK);
  idsp_destroy(converter);
  return out;
}

struct ToolRun {
  PipelineResult result;
  std::vector<uint8_t> file;
};

// The stream through the pipeline into a raw file, read back.
ToolRun RunTool(const std::vector<uint8_t>& stream, const Converter& converter, int32_t brightness,
            const PipelineSettings& settings) {
  // A name of its own, so that test programs running at once (several builds) never share it.
  static std::random_device entropy;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("tool_fields_test_" + std::to_string(entropy()) + ".raw"))
                               .string();
  MemorySource source(stream.data(), stream.size());
  Y4mReader reader(source);
  std::string error;
  EXPECT_TRUE(reader.Open(&error)) << error;
  OutputFile output;
  EXPECT_TRUE(output.Open(path, &error)) << error;
  ToolRun run;
  run.result = RunPipeline(reader, converter, {brightness, 0}, settings, &output, [](int64_t) {});
  EXPECT_TRUE(output.Close());
  std::ifstream file(path, std::ios::binary);
  run.file.assign(std::istreambuf_iterator<char>(file), {});
  file.close();
  std::filesystem::remove(path);
  return run;
}

struct FormatCase {
  const char* name;
  int32_t brightness;
  int width, height;
};

// RGB with brightness at an odd size, planar and YUY2 at odd and even ones.
const FormatCase kFormats[] = {
    {"rgb32", 37, 33, 17}, {"rgb565", -20, 8, 6}, {"i420", 0, 21, 10}, {"yv12", 15, 16, 9},
    {"yuy2", -60, 7, 5},
};

TEST(ToolFieldsTest, EveryFrameIsTheLibrarysFieldCallOnItsNeighbours) {
  for (const FormatCase& c : kFormats) {
    const OutputFormat& format = *FindOutputFormat(std::string(c.name));
    for (int count : {1, 2, 7}) {
      const std::vector<PackedFrame> frames = RandomFrames(count, c.width, c.height, count + c.width);
      const std::vector<uint8_t> stream = Y4mStream(frames, c.width, c.height);
      for (int32_t order : {IDSP_FIELD_ORDER_TOP_FIRST, IDSP_FIELD_ORDER_BOTTOM_FIRST}) {
        for (bool fieldRate : {false, true}) {
          // What the whole stream gives, frame after frame (field after field).
          std::vector<uint8_t> expected;
          for (int k = 0; k < count; ++k) {
            for (int32_t field = 0; field < (fieldRate ? 2 : 1); ++field) {
              const std::vector<uint8_t> out = LibraryField(format, IDSP_ISA_AUTO, c.brightness,
                                                            frames, k, count, c.width, c.height,
                                                            order, field);
              expected.insert(expected.end(), out.begin(), out.end());
            }
          }
          const size_t frameBytes = expected.size() / (count * (fieldRate ? 2 : 1));
          Converter converter;
          ASSERT_EQ(converter.Create(format, Deinterlacing::kAdaptive, IDSP_ISA_AUTO), IDSP_S_OK);
          for (int workers : {1, 3, 8}) {
            for (int64_t maxFrames : {-1, 1, 3, 4}) {
              SCOPED_TRACE(std::string(c.name) + " " + std::to_string(count) + " frames, order " +
                           std::to_string(order) + (fieldRate ? " field" : " frame") + " rate, " +
                           std::to_string(workers) + " workers, --frames " +
                           std::to_string(maxFrames));
              PipelineSettings settings;
              settings.workers = workers;
              settings.maxFrames = maxFrames;
              settings.fieldOrder = order;
              settings.fieldRate = fieldRate;
              const ToolRun run = RunTool(stream, converter, c.brightness, settings);
              ASSERT_EQ(run.result.failure, PipelineFailure::kNone) << run.result.message;
              const size_t total = expected.size() / frameBytes;
              const size_t written = maxFrames < 0 || size_t(maxFrames) > total ? total : size_t(maxFrames);
              EXPECT_EQ(run.result.framesWritten, int64_t(written));
              ASSERT_EQ(run.file.size(), written * frameBytes);
              for (size_t f = 0; f < written; ++f) {
                EXPECT_TRUE(std::equal(run.file.begin() + f * frameBytes,
                                       run.file.begin() + (f + 1) * frameBytes,
                                       expected.begin() + f * frameBytes))
                    << "output frame " << f + 1;
              }
            }
          }
        }
      }
    }
  }
}

// A stream cut inside frame 4: frames 1 to 3 are written, the third as the
// last of the stream (nothing after it), and the failure names frame 4. With
// a limit of three frames (five fields) the cut frame is only the neighbour
// read beyond the limit, and ends the stream without a failure; with a limit
// of two frame 3 is that neighbour.
TEST(ToolFieldsTest, AStreamThatBreaksOffKeepsTheFramesBefore) {
  const int width = 9, height = 6;
  const OutputFormat& format = *FindOutputFormat(std::string("rgb24"));
  const std::vector<PackedFrame> frames = RandomFrames(4, width, height, 5);
  const std::vector<uint8_t> stream = Y4mStream(frames, width, height, 10);
  Converter converter;
  ASSERT_EQ(converter.Create(format, Deinterlacing::kAdaptive, IDSP_ISA_AUTO), IDSP_S_OK);
  struct Case {
    int64_t maxFrames;
    bool fieldRate;
    size_t framesAvailable;  // the frames the last one written may look at
    size_t converted;
    bool failed;
  };
  const Case cases[] = {{-1, false, 3, 3, true}, {-1, true, 3, 3, true}, {3, false, 3, 3, false},
                        {5, true, 3, 3, false},  {2, false, 3, 2, false}, {3, true, 3, 2, false}};
  for (const Case& c : cases) {
    for (int workers : {1, 4}) {
      SCOPED_TRACE("--frames " + std::to_string(c.maxFrames) + (c.fieldRate ? " field" : " frame") +
                   " rate, " + std::to_string(workers) + " workers");
      PipelineSettings settings;
      settings.workers = workers;
      settings.maxFrames = c.maxFrames;
      settings.fieldRate = c.fieldRate;
      const ToolRun run = RunTool(stream, converter, 0, settings);
      EXPECT_EQ(run.result.failure, c.failed ? PipelineFailure::kRead : PipelineFailure::kNone);
      if (c.failed) {
        EXPECT_EQ(run.result.failedFrame, 4);
      }
      std::vector<uint8_t> expected;
      for (size_t k = 0; k < c.converted; ++k) {
        for (int32_t field = 0; field < (c.fieldRate ? 2 : 1); ++field) {
          if (c.maxFrames >= 0 && int64_t(expected.size() / (size_t(width) * height * 3)) == c.maxFrames) break;
          const std::vector<uint8_t> out =
              LibraryField(format, IDSP_ISA_AUTO, 0, frames, k, c.framesAvailable, width, height,
                           IDSP_FIELD_ORDER_TOP_FIRST, field);
          expected.insert(expected.end(), out.begin(), out.end());
        }
      }
      EXPECT_EQ(run.file, expected);
    }
  }
}

}  // namespace
}  // namespace idsp_tool
