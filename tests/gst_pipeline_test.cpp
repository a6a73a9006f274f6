// The plugin as a user meets it: gst-launch-1.0 loads it from the build tree
// (GST_PLUGIN_PATH), a tee writes the source frames of videotestsrc to one
// file and idspconvert's output to another, and every output frame equals the
// library's conversion of its source frame (with adaptive deinterlacing, the
// field call on it and its neighbours, at frame or field rate).
#include <gst/video/video.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "idsp/idsp.hpp"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

struct PipelineCase {
  const char* name;
  int width, height;
  const char* sourceCaps;  // beyond format and size
  const char* colourProperty;
  int32_t brightness;
  const char* output;
  uint32_t code;
  uint32_t mode;
  int32_t colour;
  // Adaptive deinterlacing: further properties, the field order and the
  // output frames per source frame (two at field rate).
  const char* properties = "";
  int32_t fieldOrder = IDSP_FIELD_ORDER_TOP_FIRST;
  int fields = 1;
};

const PipelineCase kCases[] = {
    {"odd_bgrx", 67, 35, ",colorimetry=bt709", "auto", 0, "BGRx", IDSP_FORMAT_RGB32, 0,
     IDSP_COLOUR_BT709_LIMITED},
    {"even_rgb16_brightened", 64, 36, ",colorimetry=bt601", "default", -20, "RGB16",
     IDSP_FORMAT_RGB565, 0, IDSP_COLOUR_DEFAULT},
    {"interlaced_yuy2", 50, 31, ",interlace-mode=interleaved", "auto", 30, "YUY2",
     IDSP_FORMAT_YUY2, IDSP_MODE_DEINTERLACE, IDSP_COLOUR_DEFAULT},
    {"interlaced_bgr", 50, 32, ",interlace-mode=interleaved,colorimetry=bt601", "auto", 0, "BGR",
     IDSP_FORMAT_RGB24, IDSP_MODE_DEINTERLACE, IDSP_COLOUR_BT601_LIMITED},
    {"adaptive_field_rate_bgrx", 50, 31, ",interlace-mode=interleaved,field-order=bottom-field-first",
     "default", 12, "BGRx", IDSP_FORMAT_RGB32, IDSP_MODE_ADAPTIVE, IDSP_COLOUR_DEFAULT,
     " method=adaptive rate=field", IDSP_FIELD_ORDER_BOTTOM_FIRST, 2},
    {"adaptive_yuy2", 33, 20, ",interlace-mode=interleaved,field-order=top-field-first", "default",
     0, "YUY2", IDSP_FORMAT_YUY2, IDSP_MODE_ADAPTIVE, IDSP_COLOUR_DEFAULT, " method=adaptive",
     IDSP_FIELD_ORDER_TOP_FIRST, 1},
};

class PipelineTest : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(PipelineTest, FileMatchesTheLibrarysConversion) {
  const PipelineCase& c = GetParam();
  const int frames = 4;
  const std::string dir = IDSP_TEST_WORK_DIR, base = dir + "/" + c.name;
  const std::string size = ",width=" + std::to_string(c.width) + ",height=" + std::to_string(c.height);
  const std::string command =
      std::string("mkdir -p '") + dir + "' && '" + IDSP_GST_LAUNCH + "' -q videotestsrc num-buffers=" +
      std::to_string(frames) + " pattern=snow ! video/x-raw,format=I420" + size + c.sourceCaps +
      " ! tee name=t ! queue ! filesink location='" + base + ".i420' t. ! queue ! idspconvert colour=" +
      c.colourProperty + " brightness=" + std::to_string(c.brightness) + c.properties + " ! video/x-raw,format=" + c.output + " ! filesink location='" + base + ".out'";
  ASSERT_EQ(system(command.c_str()), 0) << command;

  GstVideoInfo sourceInfo, outputInfo;
  gst_video_info_set_format(&sourceInfo, GST_VIDEO_FORMAT_I420, c.width, c.height);
  gst_video_info_set_format(&outputInfo, gst_video_format_from_string(c.output), c.width, c.height);
  const std::vector<uint8_t> sources = ReadFile(base + ".i420");
  const std::vector<uint8_t> outputs = ReadFile(base + ".out");
  ASSERT_EQ(sources.size(), frames * sourceInfo.size);
  ASSERT_EQ(outputs.size(), frames * c.fields * outputInfo.size);

  idsp_converter* converter = nullptr;
  const idsp_options options = idsp::Options().Mode(c.mode).Colour(c.colour);
  ASSERT_EQ(idsp_create_with_options(c.code, &options, &converter), IDSP_S_OK);
  const idsp_params params{c.brightness, 0};
  const int lineBytes = GST_VIDEO_INFO_COMP_PSTRIDE(&outputInfo, 0) * c.width +
                        (c.code == IDSP_FORMAT_YUY2 ? 2 * (c.width & 1) : 0);
  const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&outputInfo, 0);
  std::vector<uint8_t> expected(size_t(stride) * c.height);
  const auto image = [&](int frame) {
    const uint8_t* source = sources.data() + frame * sourceInfo.size;
    idsp_const_image planes{};
    for (int plane = 0; plane < 3; ++plane) {
      planes.data[plane] = source + GST_VIDEO_INFO_PLANE_OFFSET(&sourceInfo, plane);
      planes.pitch[plane] = GST_VIDEO_INFO_PLANE_STRIDE(&sourceInfo, plane);
    }
    return planes;
  };
  for (int frame = 0; frame < frames; ++frame) {
    for (int field = 0; field < c.fields; ++field) {
      const idsp_image destination{{expected.data()}, {stride}};
      const idsp_const_image current = image(frame);
      if (c.mode == IDSP_MODE_ADAPTIVE) {
        // The frames before and after, none at the ends of the stream.
        const idsp_const_image previous = image(frame > 0 ? frame - 1 : frame);
        const idsp_const_image next = image(frame + 1 < frames ? frame + 1 : frame);
        const idsp_field_source fields{frame > 0 ? &previous : nullptr, &current,
                                       frame + 1 < frames ? &next : nullptr, c.fieldOrder, field};
        ASSERT_EQ(idsp_process_fields(converter, &destination, &fields, c.width, c.height, &params),
                  IDSP_S_OK);
      } else {
        ASSERT_EQ(idsp_process_image(converter, &destination, &current, c.width, c.height, &params),
                  IDSP_S_OK);
      }
      const uint8_t* output = outputs.data() + (frame * c.fields + field) * outputInfo.size;
      for (int line = 0; line < c.height; ++line) {
        ASSERT_EQ(memcmp(output + size_t(stride) * line, expected.data() + size_t(stride) * line,
                         lineBytes),
                  0)
            << "frame " << frame << " field " << field << " line " << line;
      }
    }
  }
  idsp_destroy(converter);
}

INSTANTIATE_TEST_SUITE_P(GstLaunch, PipelineTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PipelineCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

int main(int argc, char** argv) {
  // gst-launch-1.0 finds the plugin in the build tree, and keeps its registry there.
  setenv("GST_PLUGIN_PATH", IDSP_GST_PLUGIN_DIR, 1);
  setenv("GST_REGISTRY", IDSP_TEST_WORK_DIR "/registry.bin", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
