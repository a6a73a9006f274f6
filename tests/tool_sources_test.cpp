// The tool's frames of every source: read from a file as the source lays its
// planes out, converted by the tool's converter in every format and mode, they
// give the bytes the library gives for the same planes called directly, and
// a source the library refuses for a request the tool refuses too.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "byte_source.h"
#include "convert.h"
#include "frame.h"
#include "idsp/idsp.hpp"
#include "output_format.h"
#include "output_frame.h"
#include "support/plane_images.h"
#include "support/source_frames.h"
#include "y4m.h"

namespace idsp_tool {
namespace {

using idsp_test::Image;
using idsp_test::PlaneBytes;

// Odd widths and heights, heights of 4n + 2 and 4n + 1, a single line and column.
const std::pair<int, int> kSizes[] = {{1, 1}, {2, 2}, {5, 3}, {1, 6}, {7, 1}, {9, 10}, {33, 17}};

const Deinterlacing kModes[] = {Deinterlacing::kOff, Deinterlacing::kBlend,
                                Deinterlacing::kAdaptive};

uint32_t ModeCode(Deinterlacing mode) {
  return mode == Deinterlacing::kBlend      ? IDSP_MODE_DEINTERLACE
         : mode == Deinterlacing::kAdaptive ? IDSP_MODE_ADAPTIVE
                                            : 0;
}

// The planes as a file holds them: one after another, each line its own bytes.
std::string FileOf(const Image& image) {
  std::string bytes;
  for (const PlaneBytes& lines : image.Lines()) bytes.append(lines.begin(), lines.end());
  return bytes;
}

// The output planes as a file holds them, in the format's own order.
std::vector<PlaneBytes> OutputPlanes(const OutputFrame& frame) {
  std::vector<PlaneBytes> planes;
  for (int i = 0; i < frame.PlaneCount(); ++i) {
    const PlaneRows rows = frame.Plane(i, false);
    PlaneBytes bytes;
    for (int row = 0; row < rows.rows; ++row) {
      bytes.insert(bytes.end(), rows.Row(row), rows.Row(row) + rows.rowBytes);
    }
    planes.push_back(bytes);
  }
  return planes;
}

struct Conversion {
  int32_t status;
  std::vector<PlaneBytes> planes;
};

// A frame through the tool as a pipeline converts it: the adaptive converter
// with the frame alone, top field first, at its first field.
Conversion ThroughTheTool(const OutputFormat& format, Deinterlacing mode,
                          const idsp::SourceDescriptor& source, const Frame& frame,
                          const idsp_params& params) {
  Converter converter;
  Conversion result{converter.Create(format, mode, IDSP_ISA_AUTO, false,
                                     idsp::ColourModel::kDefault, source),
                    {}};
  if (result.status != IDSP_S_OK) return result;
  OutputFrame output;
  result.status = mode == Deinterlacing::kAdaptive
                      ? converter.ConvertField({nullptr, frame, nullptr},
                                               IDSP_FIELD_ORDER_TOP_FIRST, 0, params, &output)
                      : converter.Convert(frame, params, &output);
  if (result.status == IDSP_S_OK) result.planes = OutputPlanes(output);
  return result;
}

class ToolSources : public ::testing::TestWithParam<const idsp::SourceDescriptor*> {};

TEST_P(ToolSources, GiveTheLibrarysBytesForTheirPlanes) {
  const idsp::SourceDescriptor& source = *GetParam();
  uint32_t seed = 1;
  int converted = 0;
  for (const auto& size : kSizes) {
    const int width = size.first, height = size.second;
    const Image image = idsp_test::SourceImageOf(
        source, idsp_test::RandomSamples(width, height, source.siting, seed), idsp_test::kPitchLayouts[0],
        seed);
    ++seed;
    const std::string file = FileOf(image);
    MemorySource bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    RawFrameReader reader(bytes, width, height, source);
    Frame frame;
    std::string error;
    ASSERT_EQ(reader.Next(&frame, &error), ReadStatus::kFrame) << error;
    for (const OutputFormat& format : OutputFormats()) {
      for (Deinterlacing mode : kModes) {
        for (int32_t interlaced : {0, 1}) {
          const std::string what = std::string(source.name) + " " + std::to_string(width) + "x" +
                                   std::to_string(height) + " to " +
                                   DescribeRequest(format, mode) + ", interlaced " +
                                   std::to_string(interlaced);
          const idsp_params params{-40, interlaced};
          const idsp_options options =
              idsp::Options().Mode(ModeCode(mode)).Source(source.code);
          const idsp_test::ConvertedImage direct = idsp_test::ConvertThroughImageApi(
              format.code, options, image.Readable(), width, height, params,
              idsp_test::kPitchLayouts[0], 0x5A);
          const Conversion tool = ThroughTheTool(format, mode, source, frame, params);
          ASSERT_EQ(tool.status, direct.status) << what;
          if (direct.status != IDSP_S_OK) continue;
          EXPECT_EQ(tool.planes, direct.lines) << what;
          ++converted;
        }
      }
    }
  }
  // Every source converts to something: its frames reach the library.
  EXPECT_GT(converted, 0) << source.name;
}

std::string SourceName(const ::testing::TestParamInfo<const idsp::SourceDescriptor*>& info) {
  return info.param->name;
}

INSTANTIATE_TEST_SUITE_P(EverySource, ToolSources, ::testing::ValuesIn(idsp::kSources), SourceName);

}  // namespace
}  // namespace idsp_tool
