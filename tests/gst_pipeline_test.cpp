// The plugin as a user meets it: gst-launch-1.0 loads it from the build tree
// (GST_PLUGIN_PATH), a tee writes the source frames of videotestsrc (I420,
// NV12 or YUY2) to one file and idspconvert's output to another, and every
// output frame equals the library's conversion of its source frame (with
// adaptive deinterlacing, the field call on it and its neighbours, at frame or
// field rate); a conversion the library does not make fails the pipeline
// cleanly.
#include <gst/video/video.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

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
  // The source frames' format, and the library's source it is (its planes
  // in GStreamer's order).
  const char* sourceFormat = "I420";
  uint32_t source = IDSP_SOURCE_I420;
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
    {"nv12_bgrx", 67, 35, ",colorimetry=bt709", "auto", 0, "BGRx", IDSP_FORMAT_RGB32, 0,
     IDSP_COLOUR_BT709_LIMITED, "", IDSP_FIELD_ORDER_TOP_FIRST, 1, "NV12", IDSP_SOURCE_NV12},
    {"nv12_interlaced_i420", 50, 31, ",interlace-mode=interleaved", "auto", 10, "I420",
     IDSP_FORMAT_I420, IDSP_MODE_DEINTERLACE, IDSP_COLOUR_DEFAULT, "", IDSP_FIELD_ORDER_TOP_FIRST,
     1, "NV12", IDSP_SOURCE_NV12},
    {"nv12_adaptive_yuy2", 33, 20, ",interlace-mode=interleaved,field-order=top-field-first",
     "default", 0, "YUY2", IDSP_FORMAT_YUY2, IDSP_MODE_ADAPTIVE, IDSP_COLOUR_DEFAULT,
     " method=adaptive", IDSP_FIELD_ORDER_TOP_FIRST, 1, "NV12", IDSP_SOURCE_NV12},
    {"yuy2_yv12", 33, 20, "", "auto", -15, "YV12", IDSP_FORMAT_YV12, 0, IDSP_COLOUR_DEFAULT, "",
     IDSP_FIELD_ORDER_TOP_FIRST, 1, "YUY2", IDSP_SOURCE_YUY2},
    {"yuy2_interlaced_i420", 34, 20, ",interlace-mode=interleaved", "auto", 0, "I420",
     IDSP_FORMAT_I420, IDSP_MODE_DEINTERLACE, IDSP_COLOUR_DEFAULT, "", IDSP_FIELD_ORDER_TOP_FIRST,
     1, "YUY2", IDSP_SOURCE_YUY2},
};

class PipelineTest : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(PipelineTest, FileMatchesTheLibrarysConversion) {
  const PipelineCase& c = GetParam();
  const int frames = 4;
  const std::string dir = IDSP_TEST_WORK_DIR, base = dir + "/" + c.name;
  const std::string size = ",width=" + std::to_string(c.width) + ",height=" + std::to_string(c.height);
  const std::string command =
      std::string("mkdir -p '") + dir + "' && '" + IDSP_GST_LAUNCH + "' -q videotestsrc num-buffers=" +
      std::to_string(frames) + " pattern=snow ! video/x-raw,format=" + c.sourceFormat + size +
      c.sourceCaps + " ! tee name=t ! queue ! filesink location='" + base +
      ".source' t. ! queue ! idspconvert colour=" +
      c.colourProperty + " brightness=" + std::to_string(c.brightness) + c.properties + " ! video/x-raw,format=" + c.output + " ! filesink location='" + base + ".out'";
  idsp_converter* converter = nullptr;
  const idsp_options options = idsp::Options().Mode(c.mode).Colour(c.colour).Source(c.source);
  if (idsp_create_with_options(c.code, &options, &converter) != IDSP_S_OK) {
    // The element offers no caps the library has no converter for: the
    // pipeline does not negotiate, and gst-launch-1.0 reports it and exits.
    const int status = system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_NE(WEXITSTATUS(status), 0) << command;
    return;
  }
  ASSERT_EQ(system(command.c_str()), 0) << command;

  GstVideoInfo sourceInfo, outputInfo;
  gst_video_info_set_format(&sourceInfo, gst_video_format_from_string(c.sourceFormat), c.width,
                            c.height);
  gst_video_info_set_format(&outputInfo, gst_video_format_from_string(c.output), c.width, c.height);
  const std::vector<uint8_t> sources = ReadFile(base + ".source");
  const std::vector<uint8_t> outputs = ReadFile(base + ".out");
  ASSERT_EQ(sources.size(), frames * sourceInfo.size);
  ASSERT_EQ(outputs.size(), frames * c.fields * outputInfo.size);

  const idsp_params params{c.brightness, 0};
  // The bytes of a line and the lines the library writes of each output
  // plane (planar output in the format's own plane order, as GStreamer's).
  struct PlaneBytes {
    size_t offset;
    int stride, lineBytes, lines;
  };
  std::vector<PlaneBytes> planes;
  for (guint plane = 0; plane < GST_VIDEO_INFO_N_PLANES(&outputInfo); ++plane) {
    gint components[GST_VIDEO_MAX_COMPONENTS];
    gst_video_format_info_component(outputInfo.finfo, plane, components);
    const int lineBytes =
        plane == 0 && c.code == IDSP_FORMAT_YUY2
            ? 4 * ((c.width + 1) / 2)
            : GST_VIDEO_INFO_COMP_PSTRIDE(&outputInfo, components[0]) *
                  GST_VIDEO_INFO_COMP_WIDTH(&outputInfo, components[0]);
    planes.push_back({GST_VIDEO_INFO_PLANE_OFFSET(&outputInfo, plane),
                      GST_VIDEO_INFO_PLANE_STRIDE(&outputInfo, plane), lineBytes,
                      GST_VIDEO_INFO_COMP_HEIGHT(&outputInfo, components[0])});
  }
  std::vector<uint8_t> expected(outputInfo.size);
  idsp_image destination{};
  for (size_t plane = 0; plane < planes.size(); ++plane) {
    destination.data[plane] = expected.data() + planes[plane].offset;
    destination.pitch[plane] = planes[plane].stride;
  }
  const auto image = [&](int frame) {
    const uint8_t* source = sources.data() + frame * sourceInfo.size;
    idsp_const_image sourcePlanes{};
    for (guint plane = 0; plane < GST_VIDEO_INFO_N_PLANES(&sourceInfo); ++plane) {
      sourcePlanes.data[plane] = source + GST_VIDEO_INFO_PLANE_OFFSET(&sourceInfo, plane);
      sourcePlanes.pitch[plane] = GST_VIDEO_INFO_PLANE_STRIDE(&sourceInfo, plane);
    }
    return sourcePlanes;
  };
  for (int frame = 0; frame < frames; ++frame) {
    for (int field = 0; field < c.fields; ++field) {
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
      for (size_t plane = 0; plane < planes.size(); ++plane) {
        const PlaneBytes& bytes = planes[plane];
        for (int line = 0; line < bytes.lines; ++line) {
          const size_t at = bytes.offset + size_t(bytes.stride) * line;
          ASSERT_EQ(memcmp(output + at, expected.data() + at, bytes.lineBytes), 0)
              << "frame " << frame << " field " << field << " plane " << plane << " line " << line;
        }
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
