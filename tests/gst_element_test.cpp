// idspconvert in a GstHarness: caps negotiation for every input and output
// format (the outputs offered being those the library makes of the input's
// source) and the caps it refuses; output bytes equal to the library's own
// image call on frames the test lays out itself (odd and even sizes, padded
// strides carried by video meta), for every property and colorimetry;
// passthrough; GStreamer's byte layouts against the converters'; and adaptive
// deinterlacing: frames held back one, made with their neighbours (none
// across a flush or a caps change), at frame and field rate.
#include <gst/base/gstbasetransform.h>
#include <gst/check/gstharness.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <gtest/gtest.h>
#include <string.h>

#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/instruction_sets.h"
#include "idsp/idsp.hpp"
#include "idsp_convert.h"

namespace {

struct Format {
  const char* name;
  uint32_t code;
  int bytesPerPixel;  // packed formats; 0 for planar
  bool rgb;
};

const Format kOutputs[] = {
    {"I420", IDSP_FORMAT_I420, 0, false},   {"YV12", IDSP_FORMAT_YV12, 0, false},
    {"YUY2", IDSP_FORMAT_YUY2, 2, false},   {"BGRx", IDSP_FORMAT_RGB32, 4, true},
    {"BGR", IDSP_FORMAT_RGB24, 3, true},    {"RGB16", IDSP_FORMAT_RGB565, 2, true},
    {"RGB15", IDSP_FORMAT_RGB555, 2, true}, {"BGRA", IDSP_FORMAT_BGRA, 4, true},
    {"RGBA", IDSP_FORMAT_RGBA, 4, true},    {"ARGB", IDSP_FORMAT_ARGB, 4, true},
    {"ABGR", IDSP_FORMAT_ABGR, 4, true},    {"RGB", IDSP_FORMAT_RGB, 3, true},
};

const Format& OutputNamed(const std::string& name) {
  for (const Format& format : kOutputs) {
    if (name == format.name) return format;
  }
  ADD_FAILURE() << "no output " << name;
  return kOutputs[0];
}

// Every input format: the library's source it is, and the plane of
// GStreamer's frame that holds each plane the library takes (YV12 is the I420
// source with U and V in each other's planes).
struct Input {
  const char* name;
  uint32_t source;
  int planes;
  int gstPlane[3];
};
const Input kInputs[] = {
    {"I420", IDSP_SOURCE_I420, 3, {0, 1, 2}}, {"YV12", IDSP_SOURCE_I420, 3, {0, 2, 1}},
    {"NV12", IDSP_SOURCE_NV12, 2, {0, 1}},    {"NV21", IDSP_SOURCE_NV21, 2, {0, 1}},
    {"Y42B", IDSP_SOURCE_I422, 3, {0, 1, 2}}, {"Y444", IDSP_SOURCE_I444, 3, {0, 1, 2}},
    {"YUY2", IDSP_SOURCE_YUY2, 1, {0}},       {"UYVY", IDSP_SOURCE_UYVY, 1, {0}},
};

const Input& InputNamed(const std::string& name) {
  for (const Input& input : kInputs) {
    if (name == input.name) return input;
  }
  ADD_FAILURE() << "no input " << name;
  return kInputs[0];
}

// The bytes of a line and the lines of a plane as the library takes it.
struct PlaneShape {
  int lineBytes, lines;
};
PlaneShape LibraryPlane(const Input& input, int plane, int width, int height) {
  const int pairs = (width + 1) / 2, pairRows = (height + 1) / 2;
  if (plane == 0 && input.planes > 1) return {width, height};
  switch (input.source) {
    case IDSP_SOURCE_NV12:
    case IDSP_SOURCE_NV21: return {2 * pairs, pairRows};
    case IDSP_SOURCE_I422: return {pairs, height};
    case IDSP_SOURCE_I444: return {width, height};
    case IDSP_SOURCE_YUY2:
    case IDSP_SOURCE_UYVY: return {4 * pairs, height};
    default: return {pairs, pairRows};
  }
}

// A source frame laid out by the test: the library's planes, tightly packed,
// copied into GStreamer's planes of the input format, every line `padding`
// bytes longer than its samples, described to GStreamer by video meta.
struct Source {
  int width;
  int height;
  const Input* input;
  std::vector<std::vector<uint8_t>> planes;  // the library's, tightly packed
  int padding;
  GstBuffer* buffer = nullptr;

  idsp_const_image Image() const {
    idsp_const_image image{};
    for (size_t p = 0; p < planes.size(); ++p) {
      image.data[p] = planes[p].data();
      image.pitch[p] = LibraryPlane(*input, int(p), width, height).lineBytes;
    }
    return image;
  }
};

Source MakeSource(const char* format, int width, int height, int padding, uint32_t seed,
                  bool interlacedFlag = false) {
  const Input& input = InputNamed(format);
  Source source{width, height, &input, {}, padding};
  std::mt19937 random(seed);
  std::vector<PlaneShape> shapes;
  for (int p = 0; p < input.planes; ++p) {
    shapes.push_back(LibraryPlane(input, p, width, height));
    source.planes.emplace_back(size_t(shapes[p].lineBytes) * shapes[p].lines);
    for (uint8_t& sample : source.planes.back()) sample = static_cast<uint8_t>(random());
  }
  // GStreamer's planes in its own order.
  int libraryPlaneOf[3] = {};
  for (int p = 0; p < input.planes; ++p) libraryPlaneOf[input.gstPlane[p]] = p;
  gsize offsets[GST_VIDEO_MAX_PLANES] = {};
  gint strides[GST_VIDEO_MAX_PLANES] = {};
  size_t size = 0;
  for (int p = 0; p < input.planes; ++p) {
    offsets[p] = size;
    strides[p] = shapes[libraryPlaneOf[p]].lineBytes + padding;
    size += size_t(strides[p]) * shapes[libraryPlaneOf[p]].lines;
  }
  source.buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
  GstMapInfo map;
  gst_buffer_map(source.buffer, &map, GST_MAP_WRITE);
  memset(map.data, 0xA5, size);
  for (int p = 0; p < input.planes; ++p) {
    const PlaneShape& shape = shapes[libraryPlaneOf[p]];
    for (int line = 0; line < shape.lines; ++line) {
      memcpy(map.data + offsets[p] + size_t(strides[p]) * line,
             source.planes[libraryPlaneOf[p]].data() + size_t(shape.lineBytes) * line,
             shape.lineBytes);
    }
  }
  gst_buffer_unmap(source.buffer, &map);
  gst_buffer_add_video_meta_full(source.buffer, GST_VIDEO_FRAME_FLAG_NONE,
                                 gst_video_format_from_string(format), width, height, input.planes,
                                 offsets, strides);
  if (interlacedFlag) GST_BUFFER_FLAG_SET(source.buffer, GST_VIDEO_BUFFER_FLAG_INTERLACED);
  GST_BUFFER_PTS(source.buffer) = 0;
  return source;
}

// The library's conversion of the source into tightly packed planes: planar
// output in the format's order (YV12: Y, V, U), packed output in one plane.
struct Expected {
  std::vector<std::vector<uint8_t>> planes;
  std::vector<int> lineBytes;
  std::vector<int> lines;
};

struct Conversion {
  uint32_t mode = 0;
  int32_t isa = IDSP_ISA_AUTO;
  int32_t colour = IDSP_COLOUR_DEFAULT;
  idsp_params params{0, 0};
};

Expected Convert(const Source& source, const Format& output, const Conversion& conversion) {
  const int width = source.width, height = source.height;
  const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
  Expected expected;
  if (output.bytesPerPixel == 0) {
    expected.lineBytes = {width, chromaWidth, chromaWidth};
    expected.lines = {height, chromaHeight, chromaHeight};
  } else {
    expected.lineBytes = {output.code == IDSP_FORMAT_YUY2 ? 4 * chromaWidth
                                                         : width * output.bytesPerPixel};
    expected.lines = {height};
  }
  idsp_image destination{};
  for (size_t p = 0; p < expected.lineBytes.size(); ++p) {
    expected.planes.emplace_back(size_t(expected.lineBytes[p]) * expected.lines[p]);
    destination.data[p] = expected.planes[p].data();
    destination.pitch[p] = expected.lineBytes[p];
  }
  const idsp_const_image image = source.Image();
  const idsp_options options = idsp::Options()
                                   .Mode(conversion.mode)
                                   .IsaCeiling(conversion.isa)
                                   .Colour(conversion.colour)
                                   .Source(source.input->source);
  idsp_converter* converter = nullptr;
  EXPECT_EQ(idsp_create_with_options(output.code, &options, &converter), IDSP_S_OK);
  EXPECT_EQ(idsp_process_image(converter, &destination, &image, width, height, &conversion.params),
            IDSP_S_OK);
  idsp_destroy(converter);
  return expected;
}

// Every line of every plane of the element's output against the library's.
void ExpectFrame(GstBuffer* buffer, GstCaps* caps, const Format& output, const Expected& expected) {
  GstVideoInfo info;
  ASSERT_TRUE(gst_video_info_from_caps(&info, caps));
  GstVideoFrame frame;
  ASSERT_TRUE(gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ));
  const bool yv12 = output.code == IDSP_FORMAT_YV12;
  // The expected planes in GStreamer's component order Y, U, V.
  const int expectedPlaneOfComponent[] = {0, yv12 ? 2 : 1, yv12 ? 1 : 2};
  for (size_t p = 0; p < expected.planes.size(); ++p) {
    const int component = expected.planes.size() == 1 ? -1 : int(p);
    const uint8_t* data = static_cast<const uint8_t*>(
        component < 0 ? GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)
                      : GST_VIDEO_FRAME_COMP_DATA(&frame, component));
    const int stride = component < 0 ? GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0)
                                     : GST_VIDEO_FRAME_COMP_STRIDE(&frame, component);
    const size_t plane = component < 0 ? 0 : expectedPlaneOfComponent[component];
    for (int line = 0; line < expected.lines[plane]; ++line) {
      const uint8_t* want = expected.planes[plane].data() + size_t(expected.lineBytes[plane]) * line;
      if (memcmp(data + ptrdiff_t(stride) * line, want, expected.lineBytes[plane]) != 0) {
        ADD_FAILURE() << output.name << " plane " << plane << " line " << line << " differs";
        gst_video_frame_unmap(&frame);
        return;
      }
    }
  }
  gst_video_frame_unmap(&frame);
}

std::string Caps(const char* format, int width, int height, const std::string& extra = "") {
  return std::string("video/x-raw,format=") + format + ",width=" + std::to_string(width) +
         ",height=" + std::to_string(height) + ",framerate=25/1" + extra;
}

class Harness {
 public:
  explicit Harness(const std::string& properties = "") {
    harness_ = gst_harness_new_parse(("idspconvert " + properties).c_str());
  }
  explicit Harness(GstHarness* harness) : harness_(harness) {}
  ~Harness() { gst_harness_teardown(harness_); }
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  void SetCaps(const std::string& input, const std::string& output) {
    gst_harness_set_src_caps_str(harness_, input.c_str());
    gst_harness_set_sink_caps_str(harness_, output.c_str());
  }
  GstFlowReturn Push(GstBuffer* buffer) { return gst_harness_push(harness_, buffer); }
  GstBuffer* Pull() { return gst_harness_try_pull(harness_); }
  GstCaps* OutputCaps() { return gst_pad_get_current_caps(harness_->sinkpad); }
  GstHarness* get() { return harness_; }

 private:
  GstHarness* harness_;
};

// Pushes one source through idspconvert (properties as gst-launch-1.0 takes
// them) and checks the output against the library's conversion.
void ExpectConversion(const std::string& properties, const std::string& inputCaps,
                      const Format& output, const std::string& outputCaps, const Source& source,
                      const Conversion& conversion) {
  Harness harness(properties);
  harness.SetCaps(inputCaps, outputCaps);
  ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
  GstBuffer* out = harness.Pull();
  ASSERT_NE(out, nullptr);
  GstCaps* caps = harness.OutputCaps();
  ExpectFrame(out, caps, output, Convert(source, output, conversion));
  gst_caps_unref(caps);
  gst_buffer_unref(out);
}

// Whether the library makes converters to output for source in every mode
// of modes (0: plain).
bool LibraryMakes(uint32_t output, const std::vector<uint32_t>& modes, uint32_t source) {
  for (uint32_t mode : modes) {
    const idsp_options options = idsp::Options().Mode(mode).Source(source);
    idsp_converter* converter = nullptr;
    const int32_t status = idsp_create_with_options(output, &options, &converter);
    idsp_destroy(converter);
    if (status != IDSP_S_OK) return false;
  }
  return true;
}

// The modes a stream needs converters of: the plain one unless every frame
// is deinterlaced, the deinterlacing one where caps or buffers may ask for it.
std::vector<uint32_t> ModesNeeded(const std::string& deinterlace, const std::string& interlaceMode,
                                  uint32_t deinterlacingMode = IDSP_MODE_DEINTERLACE) {
  std::vector<uint32_t> modes;
  if (deinterlace != "on") modes.push_back(0);
  if (deinterlace == "on" || (deinterlace == "auto" && interlaceMode != "progressive")) {
    modes.push_back(deinterlacingMode);
  }
  return modes;
}

struct SizeCase {
  int width, height, padding;
};
const SizeCase kSizes[] = {{1, 1, 0}, {2, 2, 0},   {67, 35, 0}, {64, 36, 0},
                           {33, 17, 13}, {64, 36, 7}, {7, 3, 64}};

// Every input and output pair at odd and even sizes, packed and padded: the
// caps it settles on and the bytes; a pair the library has no converter for
// does not negotiate.
TEST(IdspConvertTest, EveryPairNegotiatesAndConvertsAsTheLibrary) {
  for (const Input& input : kInputs) {
    for (const Format& output : kOutputs) {
      for (const SizeCase& size : kSizes) {
        SCOPED_TRACE(std::string(input.name) + " to " + output.name + " " +
                     std::to_string(size.width) + "x" + std::to_string(size.height) + " padding " +
                     std::to_string(size.padding));
        Source source = MakeSource(input.name, size.width, size.height, size.padding, 7);
        Harness harness;
        harness.SetCaps(Caps(input.name, size.width, size.height, ",colorimetry=bt601"),
                        Caps(output.name, size.width, size.height));
        if (strcmp(input.name, output.name) != 0 && !LibraryMakes(output.code, {0}, input.source)) {
          EXPECT_EQ(harness.Push(source.buffer), GST_FLOW_NOT_NEGOTIATED);
          continue;
        }
        ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
        GstBuffer* out = harness.Pull();
        ASSERT_NE(out, nullptr);
        GstCaps* caps = harness.OutputCaps();
        const GstStructure* structure = gst_caps_get_structure(caps, 0);
        EXPECT_STREQ(gst_structure_get_string(structure, "format"), output.name);
        EXPECT_STREQ(gst_structure_get_string(structure, "colorimetry"),
                     output.rgb ? "sRGB" : "bt601");
        if (strcmp(input.name, output.name) == 0) {
          EXPECT_EQ(out, source.buffer) << "nothing to do: passed through";
        } else {
          Conversion conversion;
          conversion.colour = IDSP_COLOUR_BT601_LIMITED;
          ExpectFrame(out, caps, output, Convert(source, output, conversion));
        }
        gst_caps_unref(caps);
        gst_buffer_unref(out);
        gst_buffer_unref(source.buffer);
      }
    }
  }
}

bool AcceptsInput(const std::string& caps) {
  Harness harness;
  GstCaps* parsed = gst_caps_from_string(caps.c_str());
  GstPad* sink = gst_element_get_static_pad(harness.get()->element, "sink");
  const bool accepted = gst_pad_query_accept_caps(sink, parsed);
  gst_object_unref(sink);
  gst_caps_unref(parsed);
  return accepted;
}

TEST(IdspConvertTest, RefusesInputItCannotConvert) {
  for (const Input& input : kInputs) EXPECT_TRUE(AcceptsInput(Caps(input.name, 3, 5))) << input.name;
  EXPECT_TRUE(AcceptsInput(Caps("YV12", 1, 1, ",interlace-mode=mixed")));
  EXPECT_TRUE(AcceptsInput(Caps("NV12", 16, 16)));
  EXPECT_TRUE(AcceptsInput(Caps("YUY2", 16, 16)));
  for (const std::string& caps :
       {Caps("NV16", 16, 16), Caps("AYUV", 16, 16), Caps("P010_10LE", 16, 16),
        Caps("BGRx", 16, 16), Caps("I420", 0, 16),
        Caps("I420", 16, 16, ",interlace-mode=alternate"),
        std::string("video/x-raw(memory:DMABuf),format=I420,width=16,height=16,framerate=25/1"),
        std::string("audio/x-raw,format=S16LE,rate=48000,channels=2")}) {
    EXPECT_FALSE(AcceptsInput(caps)) << caps;
  }
}

// Outputs idspconvert does not write, and interlaced output where it
// deinterlaces: nothing negotiates, the buffer is refused.
TEST(IdspConvertTest, RefusesOutputItCannotWrite) {
  struct Case {
    const char* properties;
    std::string output;
  };
  const Case cases[] = {
      {"", Caps("GRAY8", 16, 16)},
      {"", Caps("NV12", 16, 16)},
      {"", Caps("BGRx", 16, 16, ",colorimetry=bt709")},
      {"deinterlace=auto", Caps("BGRx", 16, 16, ",interlace-mode=interleaved")},
      {"deinterlace=on", Caps("I420", 16, 16, ",interlace-mode=interleaved")},
  };
  for (const Case& c : cases) {
    Harness harness(c.properties);
    harness.SetCaps(Caps("I420", 16, 16, ",interlace-mode=interleaved"), c.output);
    Source source = MakeSource("I420", 16, 16, 0, 1);
    EXPECT_EQ(harness.Push(source.buffer), GST_FLOW_NOT_NEGOTIATED) << c.output;
  }
  Harness off("deinterlace=off");
  off.SetCaps(Caps("I420", 16, 16, ",interlace-mode=interleaved"),
              Caps("BGRx", 16, 16, ",interlace-mode=interleaved"));
  EXPECT_EQ(off.Push(MakeSource("I420", 16, 16, 0, 1).buffer), GST_FLOW_OK);
}

// Which frames are deinterlaced, and the interlaced-chroma flag of the others,
// from the property, the caps' interlace mode and the buffer's flag.
TEST(IdspConvertTest, DeinterlacesAndFlagsChromaAsCapsAndBuffersSay) {
  struct Case {
    const char* deinterlace;
    const char* interlaceMode;
    bool bufferFlag;
    bool deinterlaced;
    int32_t interlacedChroma;
    const char* outputMode;
  };
  const Case cases[] = {
      {"auto", "progressive", false, false, 0, "progressive"},
      {"auto", "interleaved", false, true, 0, "progressive"},
      {"auto", "mixed", true, true, 0, "progressive"},
      {"auto", "mixed", false, false, 0, "progressive"},
      {"on", "progressive", false, true, 0, "progressive"},
      {"on", "mixed", false, true, 0, "progressive"},
      {"off", "progressive", false, false, 0, "progressive"},
      {"off", "interleaved", false, false, 1, "interleaved"},
      {"off", "mixed", true, false, 1, "mixed"},
      {"off", "mixed", false, false, 0, "mixed"},
  };
  for (const Case& c : cases) {
    for (const char* outputName : {"BGRx", "YUY2", "RGB16", "I420", "YV12"}) {
      for (const Input& input : kInputs) {
        SCOPED_TRACE(std::string(c.deinterlace) + " " + c.interlaceMode +
                     (c.bufferFlag ? " flagged " : " ") + input.name + " to " + outputName);
        const Format& output = OutputNamed(outputName);
        Source source = MakeSource(input.name, 33, 22, 3, 11, c.bufferFlag);
        Harness harness(std::string("deinterlace=") + c.deinterlace);
        harness.SetCaps(Caps(input.name, 33, 22,
                             std::string(",colorimetry=bt709,interlace-mode=") + c.interlaceMode),
                        Caps(outputName, 33, 22));
        const std::vector<uint32_t> modes = ModesNeeded(c.deinterlace, c.interlaceMode);
        const bool passesThrough = strcmp(input.name, outputName) == 0 && modes == std::vector<uint32_t>{0};
        if (!passesThrough && !LibraryMakes(output.code, modes, input.source)) {
          EXPECT_EQ(harness.Push(source.buffer), GST_FLOW_NOT_NEGOTIATED);
          continue;
        }
        ASSERT_EQ(harness.Push(source.buffer), GST_FLOW_OK);
        GstBuffer* out = harness.Pull();
        ASSERT_NE(out, nullptr);
        GstCaps* caps = harness.OutputCaps();
        EXPECT_STREQ(gst_structure_get_string(gst_caps_get_structure(caps, 0), "interlace-mode"),
                     c.outputMode);
        EXPECT_EQ(GST_BUFFER_FLAG_IS_SET(out, GST_VIDEO_BUFFER_FLAG_INTERLACED),
                  c.bufferFlag && !c.deinterlaced);
        Conversion conversion;
        conversion.mode = c.deinterlaced ? IDSP_MODE_DEINTERLACE : 0;
        conversion.colour = IDSP_COLOUR_BT709_LIMITED;
        conversion.params.interlaced = c.interlacedChroma;
        if (passesThrough) {
          EXPECT_EQ(out, source.buffer);
        } else {
          ExpectFrame(out, caps, output, Convert(source, output, conversion));
        }
        gst_caps_unref(caps);
        gst_buffer_unref(out);
      }
    }
  }
}

// In one mixed stream each buffer's own flag decides, frame after frame.
TEST(IdspConvertTest, MixedStreamDecidesPerBuffer) {
  for (const char* deinterlace : {"auto", "off"}) {
    Harness harness(std::string("deinterlace=") + deinterlace);
    harness.SetCaps(Caps("I420", 27, 14, ",colorimetry=bt601,interlace-mode=mixed"),
                    Caps("BGRx", 27, 14));
    const bool flags[] = {true, false, false, true, false};
    for (size_t frame = 0; frame < G_N_ELEMENTS(flags); ++frame) {
      SCOPED_TRACE(std::string(deinterlace) + " frame " + std::to_string(frame));
      Source source = MakeSource("I420", 27, 14, 0, 20 + frame, flags[frame]);
      ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
      GstBuffer* out = harness.Pull();
      ASSERT_NE(out, nullptr);
      Conversion conversion;
      conversion.colour = IDSP_COLOUR_BT601_LIMITED;
      const bool deinterlaced = flags[frame] && strcmp(deinterlace, "auto") == 0;
      conversion.mode = deinterlaced ? IDSP_MODE_DEINTERLACE : 0;
      conversion.params.interlaced = flags[frame] && !deinterlaced;
      GstCaps* caps = harness.OutputCaps();
      ExpectFrame(out, caps, OutputNamed("BGRx"), Convert(source, OutputNamed("BGRx"), conversion));
      gst_caps_unref(caps);
      gst_buffer_unref(out);
      gst_buffer_unref(source.buffer);
    }
  }
}

TEST(IdspConvertTest, BrightensAsTheLibrary) {
  for (int brightness : {-255, -40, 1, 37, 255}) {
    for (const char* outputName : {"I420", "YV12", "YUY2", "BGRx", "BGR", "RGB15"}) {
      for (const char* deinterlace : {"off", "on"}) {
        SCOPED_TRACE(std::string(outputName) + " brightness " + std::to_string(brightness) + " " +
                     deinterlace);
        const Format& output = OutputNamed(outputName);
        Source source = MakeSource("YV12", 19, 9, 5, brightness + 300);
        Conversion conversion;
        conversion.mode = strcmp(deinterlace, "on") == 0 ? IDSP_MODE_DEINTERLACE : 0;
        conversion.colour = IDSP_COLOUR_BT601_LIMITED;
        conversion.params.luma_offset = brightness;
        ExpectConversion("brightness=" + std::to_string(brightness) + " deinterlace=" + deinterlace,
                         Caps("YV12", 19, 9, ",colorimetry=bt601"), output, Caps(outputName, 19, 9),
                         source, conversion);
        gst_buffer_unref(source.buffer);
      }
    }
  }
}

// Every ceiling picks the class the library's own call with it picks.
TEST(IdspConvertTest, InstructionSetCeilingReachesTheLibrary) {
  for (const idsp::NamedCeiling& ceiling : idsp::kNamedCeilings) {
    for (const char* outputName : {"BGR", "RGB16", "YUY2", "YV12"}) {
      for (uint32_t mode : {0u, IDSP_MODE_DEINTERLACE}) {
        SCOPED_TRACE(std::string(ceiling.name) + " " + outputName + " mode " + std::to_string(mode));
        const Format& output = OutputNamed(outputName);
        Source source = MakeSource("I420", 45, 13, 0, 5);
        Conversion conversion;
        conversion.mode = mode;
        conversion.isa = static_cast<int32_t>(ceiling.ceiling);
        conversion.colour = IDSP_COLOUR_DEFAULT;
        ExpectConversion(std::string("colour=default isa=") + ceiling.name +
                             (mode ? " deinterlace=on" : " deinterlace=off"),
                         Caps("I420", 45, 13), output, Caps(outputName, 45, 13), source,
                         conversion);
        gst_buffer_unref(source.buffer);
      }
    }
  }
}

// colour=auto maps the input's matrix and range to the library's standard
// models; an explicit model wins over the caps.
TEST(IdspConvertTest, ColourModelFollowsColorimetryOrProperty) {
  struct Case {
    const char* property;
    GstVideoColorRange range;
    GstVideoColorMatrix matrix;
    int32_t model;
  };
  const Case cases[] = {
      {"auto", GST_VIDEO_COLOR_RANGE_16_235, GST_VIDEO_COLOR_MATRIX_BT601, IDSP_COLOUR_BT601_LIMITED},
      {"auto", GST_VIDEO_COLOR_RANGE_0_255, GST_VIDEO_COLOR_MATRIX_BT601, IDSP_COLOUR_BT601_FULL},
      {"auto", GST_VIDEO_COLOR_RANGE_16_235, GST_VIDEO_COLOR_MATRIX_BT709, IDSP_COLOUR_BT709_LIMITED},
      {"auto", GST_VIDEO_COLOR_RANGE_0_255, GST_VIDEO_COLOR_MATRIX_BT709, IDSP_COLOUR_BT709_FULL},
      {"auto", GST_VIDEO_COLOR_RANGE_16_235, GST_VIDEO_COLOR_MATRIX_BT2020, IDSP_COLOUR_BT2020_LIMITED},
      {"auto", GST_VIDEO_COLOR_RANGE_0_255, GST_VIDEO_COLOR_MATRIX_BT2020, IDSP_COLOUR_BT2020_FULL},
      {"auto", GST_VIDEO_COLOR_RANGE_16_235, GST_VIDEO_COLOR_MATRIX_FCC, IDSP_COLOUR_BT601_LIMITED},
      {"auto", GST_VIDEO_COLOR_RANGE_0_255, GST_VIDEO_COLOR_MATRIX_SMPTE240M, IDSP_COLOUR_BT601_FULL},
      {"default", GST_VIDEO_COLOR_RANGE_16_235, GST_VIDEO_COLOR_MATRIX_BT709, IDSP_COLOUR_DEFAULT},
      {"bt601-limited", GST_VIDEO_COLOR_RANGE_0_255, GST_VIDEO_COLOR_MATRIX_BT709, IDSP_COLOUR_BT601_LIMITED},
      {"bt601-full", GST_VIDEO_COLOR_RANGE_16_235, GST_VIDEO_COLOR_MATRIX_BT709, IDSP_COLOUR_BT601_FULL},
      {"bt709-limited", GST_VIDEO_COLOR_RANGE_0_255, GST_VIDEO_COLOR_MATRIX_BT601, IDSP_COLOUR_BT709_LIMITED},
      {"bt709-full", GST_VIDEO_COLOR_RANGE_16_235, GST_VIDEO_COLOR_MATRIX_BT601, IDSP_COLOUR_BT709_FULL},
      {"bt2020-limited", GST_VIDEO_COLOR_RANGE_0_255, GST_VIDEO_COLOR_MATRIX_BT601, IDSP_COLOUR_BT2020_LIMITED},
      {"bt2020-full", GST_VIDEO_COLOR_RANGE_16_235, GST_VIDEO_COLOR_MATRIX_BT709, IDSP_COLOUR_BT2020_FULL},
  };
  for (const Case& c : cases) {
    const GstVideoColorimetry colorimetry{c.range, c.matrix, GST_VIDEO_TRANSFER_BT709,
                                          GST_VIDEO_COLOR_PRIMARIES_BT709};
    gchar* name = gst_video_colorimetry_to_string(&colorimetry);
    for (const char* outputName : {"BGRx", "RGB16", "YUY2"}) {
      SCOPED_TRACE(std::string(c.property) + " " + name + " " + outputName);
      const Format& output = OutputNamed(outputName);
      Source source = MakeSource("I420", 35, 7, 0, 9);
      Conversion conversion;
      conversion.colour = c.model;
      ExpectConversion(std::string("colour=") + c.property,
                       Caps("I420", 35, 7, std::string(",colorimetry=") + name), output,
                       Caps(outputName, 35, 7), source, conversion);
      gst_buffer_unref(source.buffer);
    }
    g_free(name);
  }
}

// The models differ, so the mapping above is seen in the bytes.
TEST(IdspConvertTest, ColourModelsGiveDifferentBytes) {
  Source source = MakeSource("I420", 16, 16, 0, 3);
  std::vector<std::vector<uint8_t>> outputs;
  for (int32_t model = IDSP_COLOUR_DEFAULT; model <= IDSP_COLOUR_BT2020_FULL; ++model) {
    Conversion conversion;
    conversion.colour = model;
    const std::vector<uint8_t> output = Convert(source, OutputNamed("BGRx"), conversion).planes[0];
    for (const std::vector<uint8_t>& other : outputs) EXPECT_NE(output, other) << model;
    outputs.push_back(output);
  }
  gst_buffer_unref(source.buffer);
}

// Same format in and out with nothing to do: the very buffer comes out.
TEST(IdspConvertTest, PassesThroughWhenThereIsNothingToDo) {
  struct Case {
    const char* properties;
    const char* format;
    const char* interlaceMode;
    bool passthrough;
  };
  const Case cases[] = {
      {"", "I420", "progressive", true},
      {"", "YV12", "progressive", true},
      {"deinterlace=off", "I420", "interleaved", true},
      {"deinterlace=off brightness=0", "YV12", "mixed", true},
      {"brightness=1", "I420", "progressive", false},
      {"deinterlace=on", "I420", "progressive", false},
      {"", "I420", "interleaved", false},
      {"", "YV12", "mixed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.properties) + " " + c.format + " " + c.interlaceMode);
    Harness harness(c.properties);
    const std::string mode = std::string(",interlace-mode=") + c.interlaceMode;
    harness.SetCaps(Caps(c.format, 17, 9, mode), Caps(c.format, 17, 9));
    Source source = MakeSource(c.format, 17, 9, 0, 2);
    ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
    GstBuffer* out = harness.Pull();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out == source.buffer, c.passthrough);
    gst_buffer_unref(out);
    gst_buffer_unref(source.buffer);
  }
}

// A property set while frames flow applies from the next frame on, in and
// out of passthrough.
TEST(IdspConvertTest, PropertyChangesApplyToTheNextFrame) {
  Harness harness;
  harness.SetCaps(Caps("I420", 21, 11), Caps("I420", 21, 11));
  Source source = MakeSource("I420", 21, 11, 0, 4);
  ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
  GstBuffer* first = harness.Pull();
  EXPECT_EQ(first, source.buffer);
  gst_buffer_unref(first);

  GstElement* element = gst_harness_find_element(harness.get(), "idspconvert");
  g_object_set(element, "brightness", 25, nullptr);
  ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
  GstBuffer* brightened = harness.Pull();
  ASSERT_NE(brightened, source.buffer);
  Conversion conversion;
  conversion.params.luma_offset = 25;
  GstCaps* caps = harness.OutputCaps();
  ExpectFrame(brightened, caps, OutputNamed("I420"), Convert(source, OutputNamed("I420"), conversion));
  gst_buffer_unref(brightened);

  g_object_set(element, "brightness", 0, nullptr);
  ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
  GstBuffer* last = harness.Pull();
  EXPECT_EQ(last, source.buffer);
  gst_buffer_unref(last);
  gst_caps_unref(caps);
  gst_object_unref(element);
  gst_buffer_unref(source.buffer);
}

// Lines on 64-byte boundaries are what the wide converters write with
// streaming stores: the element's own output buffers are aligned so, and it
// asks upstream for the same.
TEST(IdspConvertTest, AsksForBuffersAlignedForStreamingStores) {
  for (const char* outputName : {"BGRx", "RGB16", "YUY2", "YV12"}) {
    SCOPED_TRACE(outputName);
    Harness harness;
    harness.SetCaps(Caps("I420", 64, 8), Caps(outputName, 64, 8));
    Source source = MakeSource("I420", 64, 8, 0, 6);
    ASSERT_EQ(harness.Push(source.buffer), GST_FLOW_OK);
    GstBuffer* out = harness.Pull();
    ASSERT_NE(out, nullptr);
    GstMapInfo map;
    ASSERT_TRUE(gst_buffer_map(out, &map, GST_MAP_READ));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(map.data) % 64, 0u);
    gst_buffer_unmap(out, &map);
    gst_buffer_unref(out);

    GstCaps* input = gst_caps_from_string(Caps("I420", 64, 8).c_str());
    GstQuery* query = gst_query_new_allocation(input, TRUE);
    GstPad* sink = gst_element_get_static_pad(harness.get()->element, "sink");
    ASSERT_TRUE(gst_pad_query(sink, query));
    ASSERT_GT(gst_query_get_n_allocation_params(query), 0u);
    GstAllocator* allocator = nullptr;
    GstAllocationParams params;
    gst_query_parse_nth_allocation_param(query, 0, &allocator, &params);
    EXPECT_GE(params.align, 63u);
    if (allocator != nullptr) gst_object_unref(allocator);
    gst_object_unref(sink);
    gst_query_unref(query);
    gst_caps_unref(input);
  }
}

// GStreamer's description of each output format is the layout the library
// writes: the byte (or bit) position of every component and the plane order.
TEST(IdspConvertTest, GStreamerLayoutsAreTheConvertersLayouts) {
  struct Component {
    int plane, offset, shift, depth;
  };
  struct Case {
    const char* format;
    int pixelStride;  // of the first plane
    Component y_or_r, u_or_g, v_or_b;
  };
  // RGB: red, green, blue; YUV: Y, U, V.
  const Case cases[] = {
      {"BGRx", 4, {0, 2, 0, 8}, {0, 1, 0, 8}, {0, 0, 0, 8}},
      {"BGR", 3, {0, 2, 0, 8}, {0, 1, 0, 8}, {0, 0, 0, 8}},
      {"RGB16", 2, {0, 0, 11, 5}, {0, 0, 5, 6}, {0, 0, 0, 5}},
      {"RGB15", 2, {0, 0, 10, 5}, {0, 0, 5, 5}, {0, 0, 0, 5}},
      {"YUY2", 2, {0, 0, 0, 8}, {0, 1, 0, 8}, {0, 3, 0, 8}},
      {"I420", 1, {0, 0, 0, 8}, {1, 0, 0, 8}, {2, 0, 0, 8}},
      {"YV12", 1, {0, 0, 0, 8}, {2, 0, 0, 8}, {1, 0, 0, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const GstVideoFormatInfo* info = gst_video_format_get_info(gst_video_format_from_string(c.format));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->pixel_stride[0], c.pixelStride);
    const Component* components[] = {&c.y_or_r, &c.u_or_g, &c.v_or_b};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(int(info->plane[i]), components[i]->plane) << "component " << i;
      EXPECT_EQ(int(info->poffset[i]), components[i]->offset) << "component " << i;
      EXPECT_EQ(info->shift[i], components[i]->shift) << "component " << i;
      EXPECT_EQ(info->depth[i], components[i]->depth) << "component " << i;
    }
    if (c.pixelStride == 2 && c.y_or_r.shift != 0) {
      // 16-bit words of this machine, which the converters store low byte first.
      EXPECT_TRUE(GST_VIDEO_FORMAT_INFO_IS_LE(info));
    }
  }
}

// Adaptive deinterlacing: the library's field call on a frame, the frames
// before and after it (null at a stream's ends), into tightly packed planes.
Expected ConvertFields(const Source* previous, const Source& current, const Source* next,
                       const Format& output, int32_t colour, int32_t brightness, int32_t order,
                       int32_t field) {
  const int width = current.width, height = current.height;
  Expected expected = Convert(current, output, Conversion{});  // the layout
  idsp_image destination{};
  for (size_t p = 0; p < expected.planes.size(); ++p) {
    destination.data[p] = expected.planes[p].data();
    destination.pitch[p] = expected.lineBytes[p];
  }
  const idsp_const_image images[3] = {(previous ? previous : &current)->Image(), current.Image(),
                                      (next ? next : &current)->Image()};
  const idsp_field_source source{previous ? &images[0] : nullptr, &images[1],
                                 next ? &images[2] : nullptr, order, field};
  const idsp_options options =
      idsp::Options().Mode(IDSP_MODE_ADAPTIVE).Colour(colour).Source(current.input->source);
  idsp_converter* converter = nullptr;
  EXPECT_EQ(idsp_create_with_options(output.code, &options, &converter), IDSP_S_OK);
  const idsp_params params{brightness, 0};
  EXPECT_EQ(idsp_process_fields(converter, &destination, &source, width, height, &params), IDSP_S_OK);
  idsp_destroy(converter);
  return expected;
}

constexpr GstClockTime kFrameTime = GST_SECOND / 25;

// Sources 0..count-1 stamped at 25 frames a second; flagged as tffFlags and
// interlacedFlags say (bit k for source k).
std::vector<Source> AdaptiveSources(const char* format, int count, int width, int height,
                                    uint32_t seed, unsigned interlacedFlags = 0,
                                    unsigned tffFlags = 0) {
  std::vector<Source> sources;
  for (int k = 0; k < count; ++k) {
    sources.push_back(MakeSource(format, width, height, 3, seed + k, (interlacedFlags >> k) & 1));
    if ((tffFlags >> k) & 1) GST_BUFFER_FLAG_SET(sources.back().buffer, GST_VIDEO_BUFFER_FLAG_TFF);
    GST_BUFFER_PTS(sources.back().buffer) = k * kFrameTime;
    GST_BUFFER_DURATION(sources.back().buffer) = kFrameTime;
  }
  return sources;
}

void Unref(std::vector<Source>& sources) {
  for (Source& source : sources) gst_buffer_unref(source.buffer);
}

// Pulls the output frames of sources[first, last) and checks each against the
// library's field call (or, for frames deinterlace=auto leaves, its plain
// conversion) with its neighbours in the stream sources[begin, end), and its
// time.
void ExpectAdaptiveOutputs(Harness& harness, const std::vector<Source>& sources, size_t begin,
                           size_t first, size_t last, size_t end, const Format& output,
                           const std::string& outputCaps, int32_t colour, int32_t brightness,
                           int32_t order, bool fieldRate, unsigned plainFrames = 0) {
  GstCaps* caps = gst_caps_from_string(outputCaps.c_str());
  for (size_t k = first; k < last; ++k) {
    for (int field = 0; field < (fieldRate ? 2 : 1); ++field) {
      SCOPED_TRACE("frame " + std::to_string(k) + " field " + std::to_string(field));
      GstBuffer* out = harness.Pull();
      ASSERT_NE(out, nullptr);
      if ((plainFrames >> k) & 1) {
        Conversion conversion;
        conversion.colour = colour;
        conversion.params.luma_offset = brightness;
        ExpectFrame(out, caps, output, Convert(sources[k], output, conversion));
      } else {
        ExpectFrame(out, caps, output,
                    ConvertFields(k > begin ? &sources[k - 1] : nullptr, sources[k],
                                  k + 1 < end ? &sources[k + 1] : nullptr, output, colour,
                                  brightness, order, field));
      }
      const GstClockTime duration = fieldRate ? kFrameTime / 2 : kFrameTime;
      EXPECT_EQ(GST_BUFFER_PTS(out), k * kFrameTime + field * duration);
      EXPECT_EQ(GST_BUFFER_DURATION(out), duration);
      EXPECT_FALSE(GST_BUFFER_FLAG_IS_SET(out, GST_VIDEO_BUFFER_FLAG_INTERLACED));
      gst_buffer_unref(out);
    }
  }
  gst_caps_unref(caps);
}

// method=adaptive holds every frame back until the next one comes (the last
// until the end of the stream), and each output frame is the library's field
// call on the frame and its neighbours, in the field order of the caps or of
// the buffer's flag, at frame or field rate with the times of the fields.
TEST(IdspConvertTest, AdaptiveFramesAreTheLibrarysFieldCall) {
  struct Case {
    const char* properties;
    const char* output;
    const char* inputCaps;  // beyond format, size and framerate
    unsigned interlacedFlags, tffFlags, plainFrames;
    int32_t colour, brightness, order;
    bool fieldRate;
  };
  const Case cases[] = {
      {"brightness=30", "BGRx", ",interlace-mode=interleaved,field-order=top-field-first,colorimetry=bt601",
       0, 0, 0, IDSP_COLOUR_BT601_LIMITED, 30, IDSP_FIELD_ORDER_TOP_FIRST, false},
      {"rate=field", "I420", ",interlace-mode=interleaved,field-order=bottom-field-first", 0, 0, 0,
       IDSP_COLOUR_DEFAULT, 0, IDSP_FIELD_ORDER_BOTTOM_FIRST, true},
      {"rate=field brightness=-20", "YUY2", ",interlace-mode=interleaved", 0, 0xF, 0,
       IDSP_COLOUR_DEFAULT, -20, IDSP_FIELD_ORDER_TOP_FIRST, true},
      {"colour=bt709-full", "RGB16", ",interlace-mode=interleaved", 0, 0, 0, IDSP_COLOUR_BT709_FULL,
       0, IDSP_FIELD_ORDER_BOTTOM_FIRST, false},
      {"deinterlace=on brightness=10 rate=field", "YV12", "", 0, 0, 0, IDSP_COLOUR_DEFAULT, 10,
       IDSP_FIELD_ORDER_TOP_FIRST, true},
      {"colour=default", "BGR", ",interlace-mode=mixed", 0x5, 0x5, 0xA, IDSP_COLOUR_DEFAULT, 0,
       IDSP_FIELD_ORDER_TOP_FIRST, false},
  };
  const int width = 33, height = 17, count = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.properties) + " " + c.output + c.inputCaps);
    const Format& output = OutputNamed(c.output);
    std::vector<Source> sources =
        AdaptiveSources("I420", count, width, height, 40, c.interlacedFlags, c.tffFlags);
    Harness harness(std::string("method=adaptive ") + c.properties);
    const std::string outputCaps = Caps(c.output, width, height);
    harness.SetCaps(Caps("I420", width, height, c.inputCaps),
                    std::string("video/x-raw,format=") + c.output);
    ASSERT_EQ(harness.Push(gst_buffer_ref(sources[0].buffer)), GST_FLOW_OK);
    EXPECT_EQ(harness.Pull(), nullptr) << "the first frame waits for the second";
    for (int k = 1; k < count; ++k) {
      ASSERT_EQ(harness.Push(gst_buffer_ref(sources[k].buffer)), GST_FLOW_OK);
    }
    ASSERT_TRUE(gst_harness_push_event(harness.get(), gst_event_new_eos()));
    GstCaps* caps = harness.OutputCaps();
    gint rate_n = 0, rate_d = 0;
    ASSERT_TRUE(gst_structure_get_fraction(gst_caps_get_structure(caps, 0), "framerate", &rate_n, &rate_d));
    EXPECT_EQ(rate_n * (c.fieldRate ? 1 : 2), 50 * rate_d) << "framerate " << rate_n << "/" << rate_d;
    EXPECT_STREQ(gst_structure_get_string(gst_caps_get_structure(caps, 0), "interlace-mode"), "progressive");
    gst_caps_unref(caps);
    ExpectAdaptiveOutputs(harness, sources, 0, 0, count, count, output, outputCaps, c.colour, c.brightness,
                          c.order, c.fieldRate, c.plainFrames);
    EXPECT_EQ(harness.Pull(), nullptr);
    Unref(sources);
  }
}

// No frame reaches across a flush, a gap or a change of caps: after a flush
// the frame held is dropped and the next frame has nothing before it; before
// a gap or new caps the frame held is given out as the last of its stream.
TEST(IdspConvertTest, AdaptiveNeighboursStopAtFlushesAndCapsChanges) {
  const Format& output = OutputNamed("BGRx");
  const std::string properties = "method=adaptive rate=field colour=default";
  const std::string interlaced = ",interlace-mode=interleaved,field-order=top-field-first";
  {
    SCOPED_TRACE("flush");
    std::vector<Source> before = AdaptiveSources("I420", 2, 20, 10, 60);
    std::vector<Source> after = AdaptiveSources("I420", 3, 20, 10, 70);
    Harness harness(properties);
    harness.SetCaps(Caps("I420", 20, 10, interlaced), "video/x-raw,format=BGRx");
    for (Source& source : before) ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
    ExpectAdaptiveOutputs(harness, before, 0, 0, 1, 2, output, Caps("BGRx", 20, 10), IDSP_COLOUR_DEFAULT,
                          0, IDSP_FIELD_ORDER_TOP_FIRST, true);
    ASSERT_TRUE(gst_harness_push_event(harness.get(), gst_event_new_flush_start()));
    ASSERT_TRUE(gst_harness_push_event(harness.get(), gst_event_new_flush_stop(TRUE)));
    GstSegment segment;
    gst_segment_init(&segment, GST_FORMAT_TIME);
    ASSERT_TRUE(gst_harness_push_event(harness.get(), gst_event_new_segment(&segment)));
    for (Source& source : after) ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
    ASSERT_TRUE(gst_harness_push_event(harness.get(), gst_event_new_eos()));
    ExpectAdaptiveOutputs(harness, after, 0, 0, 3, 3, output, Caps("BGRx", 20, 10), IDSP_COLOUR_DEFAULT,
                          0, IDSP_FIELD_ORDER_TOP_FIRST, true);
    EXPECT_EQ(harness.Pull(), nullptr);
    Unref(before);
    Unref(after);
  }
  {
    SCOPED_TRACE("gap");
    std::vector<Source> sources = AdaptiveSources("I420", 3, 20, 10, 75);
    Harness harness(properties);
    harness.SetCaps(Caps("I420", 20, 10, interlaced), "video/x-raw,format=BGRx");
    for (int k = 0; k < 2; ++k) ASSERT_EQ(harness.Push(gst_buffer_ref(sources[k].buffer)), GST_FLOW_OK);
    EXPECT_EQ(gst_harness_buffers_received(harness.get()), 2u);
    ASSERT_TRUE(gst_harness_push_event(harness.get(), gst_event_new_gap(2 * kFrameTime, kFrameTime)));
    EXPECT_EQ(gst_harness_buffers_received(harness.get()), 4u) << "the frame held goes out before the gap";
    ExpectAdaptiveOutputs(harness, sources, 0, 0, 2, 2, output, Caps("BGRx", 20, 10), IDSP_COLOUR_DEFAULT,
                          0, IDSP_FIELD_ORDER_TOP_FIRST, true);
    GST_BUFFER_PTS(sources[2].buffer) = 3 * kFrameTime;
    ASSERT_EQ(harness.Push(gst_buffer_ref(sources[2].buffer)), GST_FLOW_OK);
    ASSERT_TRUE(gst_harness_push_event(harness.get(), gst_event_new_eos()));
    GstCaps* caps = gst_caps_from_string(Caps("BGRx", 20, 10).c_str());
    for (int field = 0; field < 2; ++field) {
      GstBuffer* out = harness.Pull();
      ASSERT_NE(out, nullptr);
      ExpectFrame(out, caps, output,
                  ConvertFields(nullptr, sources[2], nullptr, output, IDSP_COLOUR_DEFAULT, 0,
                                IDSP_FIELD_ORDER_TOP_FIRST, field));
      gst_buffer_unref(out);
    }
    gst_caps_unref(caps);
    Unref(sources);
  }
  {
    // Downstream asks for another format mid-stream: the frames held stay,
    // and the frame held comes out in the new format.
    SCOPED_TRACE("downstream renegotiation");
    std::vector<Source> sources = AdaptiveSources("I420", 3, 20, 10, 85);
    Harness harness(properties);
    harness.SetCaps(Caps("I420", 20, 10, interlaced), "video/x-raw,format=BGRx");
    for (int k = 0; k < 2; ++k) ASSERT_EQ(harness.Push(gst_buffer_ref(sources[k].buffer)), GST_FLOW_OK);
    ExpectAdaptiveOutputs(harness, sources, 0, 0, 1, 3, output, Caps("BGRx", 20, 10), IDSP_COLOUR_DEFAULT,
                          0, IDSP_FIELD_ORDER_TOP_FIRST, true);
    gst_harness_set_sink_caps_str(harness.get(), "video/x-raw,format=BGR");
    ASSERT_EQ(harness.Push(gst_buffer_ref(sources[2].buffer)), GST_FLOW_OK);
    ASSERT_TRUE(gst_harness_push_event(harness.get(), gst_event_new_eos()));
    ExpectAdaptiveOutputs(harness, sources, 0, 1, 3, 3, OutputNamed("BGR"), Caps("BGR", 20, 10),
                          IDSP_COLOUR_DEFAULT, 0, IDSP_FIELD_ORDER_TOP_FIRST, true);
    EXPECT_EQ(harness.Pull(), nullptr);
    Unref(sources);
  }
  {
    SCOPED_TRACE("caps change");
    std::vector<Source> large = AdaptiveSources("I420", 2, 20, 10, 80);
    std::vector<Source> small = AdaptiveSources("I420", 2, 7, 5, 90);
    Harness harness(properties);
    harness.SetCaps(Caps("I420", 20, 10, interlaced), "video/x-raw,format=BGRx");
    for (Source& source : large) ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
    gst_harness_set_src_caps_str(harness.get(), Caps("I420", 7, 5, interlaced).c_str());
    ExpectAdaptiveOutputs(harness, large, 0, 0, 2, 2, output, Caps("BGRx", 20, 10), IDSP_COLOUR_DEFAULT,
                          0, IDSP_FIELD_ORDER_TOP_FIRST, true);
    for (Source& source : small) ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
    ASSERT_TRUE(gst_harness_push_event(harness.get(), gst_event_new_eos()));
    ExpectAdaptiveOutputs(harness, small, 0, 0, 2, 2, output, Caps("BGRx", 7, 5), IDSP_COLOUR_DEFAULT, 0,
                          IDSP_FIELD_ORDER_TOP_FIRST, true);
    Unref(large);
    Unref(small);
  }
}

// method changed from adaptive to blend while frames flow: the frame held
// back comes out first, as the last of the adaptive stream, then the next
// frame is blended, one out for one in; the element says its latency changed.
TEST(IdspConvertTest, AdaptiveMethodChangeGivesOutTheHeldFrame) {
  const Format& output = OutputNamed("BGRx");
  std::vector<Source> sources = AdaptiveSources("I420", 3, 18, 9, 100);
  // The element in a harness of its own, without the bin of a parsed
  // harness (which keeps latency messages to itself), on the test's bus.
  GstElement* element = gst_element_factory_make("idspconvert", nullptr);
  ASSERT_NE(element, nullptr);
  g_object_set(element, "method", GST_IDSP_METHOD_ADAPTIVE, "colour", IDSP_COLOUR_DEFAULT, nullptr);
  GstBus* bus = gst_bus_new();
  gst_element_set_bus(element, bus);
  Harness harness(gst_harness_new_with_element(element, "sink", "src"));
  harness.SetCaps(Caps("I420", 18, 9, ",interlace-mode=interleaved,field-order=top-field-first"),
                  "video/x-raw,format=BGRx");
  ASSERT_EQ(harness.Push(gst_buffer_ref(sources[0].buffer)), GST_FLOW_OK);
  ASSERT_EQ(harness.Push(gst_buffer_ref(sources[1].buffer)), GST_FLOW_OK);
  while (GstMessage* earlier = gst_bus_pop(bus)) gst_message_unref(earlier);
  g_object_set(element, "method", GST_IDSP_METHOD_BLEND, nullptr);
  ASSERT_EQ(harness.Push(gst_buffer_ref(sources[2].buffer)), GST_FLOW_OK);
  GstMessage* latency = gst_bus_pop_filtered(bus, GST_MESSAGE_LATENCY);
  EXPECT_NE(latency, nullptr) << "no frame held back any more: the latency changed";
  if (latency != nullptr) gst_message_unref(latency);
  ExpectAdaptiveOutputs(harness, sources, 0, 0, 2, 2, output, Caps("BGRx", 18, 9), IDSP_COLOUR_DEFAULT,
                        0, IDSP_FIELD_ORDER_TOP_FIRST, false);
  GstBuffer* blended = harness.Pull();
  ASSERT_NE(blended, nullptr);
  Conversion conversion;
  conversion.mode = IDSP_MODE_DEINTERLACE;
  GstCaps* caps = gst_caps_from_string(Caps("BGRx", 18, 9).c_str());
  ExpectFrame(blended, caps, output, Convert(sources[2], output, conversion));
  EXPECT_EQ(GST_BUFFER_PTS(blended), 2 * kFrameTime);
  EXPECT_EQ(harness.Pull(), nullptr);
  gst_caps_unref(caps);
  gst_buffer_unref(blended);
  gst_object_unref(bus);
  gst_object_unref(element);
  Unref(sources);
}

// At field rate the caps the element offers have twice the framerate of the
// input it deinterlaces (a fraction, a list or a range), and half of the
// output's going upstream; deinterlace=auto keeps progressive input's rate.
TEST(IdspConvertTest, FieldRateDoublesTheFramerateOfDeinterlacedCaps) {
  struct Case {
    const char* properties;
    GstPadDirection direction;
    const char* interlaceMode;
    const char* framerate;
    const char* expected;  // the framerate of every structure offered, serialized
  };
  const Case cases[] = {
      {"", GST_PAD_SINK, "interleaved", "25/1", "50/1"},
      {"", GST_PAD_SINK, "mixed", "{ 25/1, 30000/1001 }", "{ (fraction)50/1, (fraction)60000/1001 }"},
      {"", GST_PAD_SINK, "interleaved", "[ 1/1, 30/1 ]", "[ 2/1, 60/1 ]"},
      {"", GST_PAD_SINK, "progressive", "25/1", "25/1"},
      {"deinterlace=on", GST_PAD_SINK, "progressive", "25/1", "50/1"},
      {"deinterlace=off", GST_PAD_SINK, "interleaved", "25/1", "25/1"},
      {"deinterlace=on", GST_PAD_SRC, "progressive", "50/1", "25/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.properties) + " " + c.interlaceMode + " " + c.framerate);
    Harness harness(std::string("method=adaptive rate=field ") + c.properties);
    GstElement* element = gst_harness_find_element(harness.get(), "idspconvert");
    const std::string caps = std::string("video/x-raw,format=I420,width=16,height=8,interlace-mode=") +
                             c.interlaceMode + ",framerate=(fraction)" + c.framerate;
    GstCaps* input = gst_caps_from_string(caps.c_str());
    ASSERT_NE(input, nullptr);
    GstCaps* offered = GST_BASE_TRANSFORM_GET_CLASS(element)->transform_caps(
        GST_BASE_TRANSFORM(element), c.direction, input, nullptr);
    ASSERT_GT(gst_caps_get_size(offered), 0u);
    for (guint i = 0; i < gst_caps_get_size(offered); ++i) {
      gchar* framerate = gst_value_serialize(
          gst_structure_get_value(gst_caps_get_structure(offered, i), "framerate"));
      EXPECT_STREQ(framerate, c.expected) << "structure " << i;
      g_free(framerate);
    }
    gst_caps_unref(offered);
    gst_caps_unref(input);
    gst_object_unref(element);
  }
}

// The method and rate properties: blend and frame rate by default; adaptive
// with nothing to deinterlace changes nothing (one buffer out per buffer in,
// passed through); field rate needs a downstream that takes twice the
// framerate, and a held frame is reported as latency.
TEST(IdspConvertTest, AdaptiveMethodAndRateNegotiate) {
  {
    Harness harness;
    GstElement* element = gst_harness_find_element(harness.get(), "idspconvert");
    gint method = -1, rate = -1;
    g_object_get(element, "method", &method, "rate", &rate, nullptr);
    EXPECT_EQ(method, GST_IDSP_METHOD_BLEND);
    EXPECT_EQ(rate, GST_IDSP_RATE_FRAME);
    gst_object_unref(element);
  }
  {
    Harness harness("method=adaptive rate=field");
    harness.SetCaps(Caps("I420", 16, 8), Caps("I420", 16, 8));
    Source source = MakeSource("I420", 16, 8, 0, 3);
    ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
    GstBuffer* out = harness.Pull();
    EXPECT_EQ(out, source.buffer) << "progressive frames pass through";
    if (out != nullptr) gst_buffer_unref(out);
    gst_buffer_unref(source.buffer);
  }
  struct Case {
    const char* sinkRate;
    GstFlowReturn flow;
  };
  for (const Case& c : {Case{"25/1", GST_FLOW_NOT_NEGOTIATED}, Case{"50/1", GST_FLOW_OK}}) {
    SCOPED_TRACE(c.sinkRate);
    Harness harness("method=adaptive rate=field");
    harness.SetCaps(Caps("I420", 16, 8, ",interlace-mode=interleaved"),
                    std::string("video/x-raw,format=BGRx,framerate=") + c.sinkRate);
    Source source = MakeSource("I420", 16, 8, 0, 3);
    EXPECT_EQ(harness.Push(source.buffer), c.flow);
    if (c.flow != GST_FLOW_OK) continue;
    GstQuery* latency = gst_query_new_latency();
    GstPad* src = gst_element_get_static_pad(harness.get()->element, "src");
    ASSERT_TRUE(gst_pad_query(src, latency));
    GstClockTime min = 0, max = 0;
    gst_query_parse_latency(latency, nullptr, &min, &max);
    EXPECT_GE(min, kFrameTime);
    gst_object_unref(src);
    gst_query_unref(latency);
  }
}

// The formats of every structure of caps.
std::set<std::string> FormatsIn(const GstCaps* caps) {
  std::set<std::string> formats;
  for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
    const GValue* value = gst_structure_get_value(gst_caps_get_structure(caps, i), "format");
    if (value == nullptr) continue;
    if (G_VALUE_HOLDS_STRING(value)) {
      formats.insert(g_value_get_string(value));
      continue;
    }
    for (guint k = 0; k < gst_value_list_get_size(value); ++k) {
      formats.insert(g_value_get_string(gst_value_list_get_value(value, k)));
    }
  }
  return formats;
}

// The element's caps for caps coming in at direction's pad.
GstCaps* TransformCaps(Harness& harness, GstPadDirection direction, const std::string& caps) {
  GstElement* element = gst_harness_find_element(harness.get(), "idspconvert");
  GstCaps* parsed = gst_caps_from_string(caps.c_str());
  GstCaps* offered = GST_BASE_TRANSFORM_GET_CLASS(element)->transform_caps(
      GST_BASE_TRANSFORM(element), direction, parsed, nullptr);
  gst_caps_unref(parsed);
  gst_object_unref(element);
  return offered;
}

// The library's code for an output format, 0 for an input format it does not write.
uint32_t OutputCode(const std::string& name) {
  for (const Format& format : kOutputs) {
    if (name == format.name) return format.code;
  }
  return 0;
}

// The pad templates name every input, and every output and input.
TEST(IdspConvertTest, PadTemplatesNameEveryInputAndOutput) {
  Harness harness;
  std::set<std::string> inputs, outputs;
  for (const Input& input : kInputs) inputs.insert(input.name);
  for (const Format& output : kOutputs) outputs.insert(output.name);
  outputs.insert(inputs.begin(), inputs.end());
  for (const auto& [pad, expected] : {std::pair{"sink", inputs}, std::pair{"src", outputs}}) {
    GstElement* element = gst_harness_find_element(harness.get(), "idspconvert");
    GstPad* element_pad = gst_element_get_static_pad(element, pad);
    GstCaps* caps = gst_pad_get_pad_template_caps(element_pad);
    EXPECT_EQ(FormatsIn(caps), expected) << pad;
    gst_caps_unref(caps);
    gst_object_unref(element_pad);
    gst_object_unref(element);
  }
}

// Downstream, an input is offered the outputs the library makes of its source
// in the modes the properties and its interlace mode call for, and its own
// format where its frames pass through (then first, so that a free choice
// keeps it); upstream, an output is offered the inputs that make it so.
TEST(IdspConvertTest, OffersWhatTheLibraryMakesOfEachInput) {
  struct Case {
    const char* deinterlace;
    const char* method;
    int brightness;
  };
  const Case cases[] = {
      {"auto", "blend", 0}, {"auto", "adaptive", 0}, {"on", "blend", 0},    {"on", "adaptive", 0},
      {"off", "blend", 0},  {"off", "blend", 9},     {"auto", "blend", -3},
  };
  const char* const interlaceModes[] = {"progressive", "interleaved", "mixed"};
  for (const Case& c : cases) {
    const uint32_t deinterlacing =
        strcmp(c.method, "adaptive") == 0 ? IDSP_MODE_ADAPTIVE : IDSP_MODE_DEINTERLACE;
    // Whether the element makes output of input, frames of interlaceMode.
    const auto makes = [&](const Input& input, const std::string& output, const char* interlaceMode) {
      const std::vector<uint32_t> modes = ModesNeeded(c.deinterlace, interlaceMode, deinterlacing);
      const bool passes = output == input.name && c.brightness == 0 && modes == std::vector<uint32_t>{0};
      return passes || LibraryMakes(OutputCode(output), modes, input.source);
    };
    Harness harness(std::string("deinterlace=") + c.deinterlace + " method=" + c.method +
                    " brightness=" + std::to_string(c.brightness));
    std::set<std::string> names;
    for (const Input& input : kInputs) names.insert(input.name);
    for (const Format& output : kOutputs) names.insert(output.name);
    for (const Input& input : kInputs) {
      for (const char* interlaceMode : interlaceModes) {
        SCOPED_TRACE(std::string(c.deinterlace) + " " + c.method + " brightness " +
                     std::to_string(c.brightness) + " " + input.name + " " + interlaceMode);
        GstCaps* offered = TransformCaps(harness, GST_PAD_SINK,
                                         Caps(input.name, 16, 8, std::string(",interlace-mode=") + interlaceMode));
        std::set<std::string> expected;
        for (const std::string& output : names) {
          if (makes(input, output, interlaceMode)) expected.insert(output);
        }
        EXPECT_EQ(FormatsIn(offered), expected);
        if (expected.count(input.name) != 0 && makes(input, input.name, interlaceMode)) {
          const GValue* first = gst_structure_get_value(gst_caps_get_structure(offered, 0), "format");
          EXPECT_STREQ(G_VALUE_HOLDS_STRING(first) ? g_value_get_string(first)
                                                   : g_value_get_string(gst_value_list_get_value(first, 0)),
                       input.name);
        }
        gst_caps_unref(offered);
      }
    }
    for (const std::string& output : names) {
      SCOPED_TRACE(std::string(c.deinterlace) + " " + c.method + " brightness " +
                   std::to_string(c.brightness) + " upstream of " + output);
      GstCaps* offered = TransformCaps(harness, GST_PAD_SRC, Caps(output.c_str(), 16, 8));
      std::set<std::string> expected;
      for (const Input& input : kInputs) {
        // Progressive output: off takes it from progressive input alone.
        for (const char* interlaceMode : interlaceModes) {
          const bool possible = strcmp(c.deinterlace, "off") != 0 || strcmp(interlaceMode, "progressive") == 0;
          if (possible && makes(input, output, interlaceMode)) expected.insert(input.name);
        }
      }
      EXPECT_EQ(FormatsIn(offered), expected);
      gst_caps_unref(offered);
    }
  }
}

// A 4:2:0 output cut from 4:2:2 or 4:4:4 averages the two rows of each of its
// chroma rows (and, from 4:4:4, the pixel pairs): its chroma lies between
// them, vertically (and horizontally) centred, and keeps the input's
// horizontal siting otherwise. An output of the input's own chroma
// resolution, or of a 4:2:0 input, keeps the input's chroma-site as it was;
// RGB has none.
TEST(IdspConvertTest, ChromaSiteFollowsTheConversion) {
  struct Case {
    const char* input;
    const char* site;  // nullptr: none in the caps
    int width, height;
    const char* output;
    const char* expected;  // nullptr: none
  };
  const Case cases[] = {
      {"Y42B", "mpeg2", 16, 8, "I420", "mpeg2"},
      {"Y42B", "cosited", 16, 8, "I420", "mpeg2"},
      {"Y42B", "dv", 16, 8, "YV12", "mpeg2"},
      {"Y42B", "jpeg", 16, 8, "YV12", "jpeg"},
      {"Y42B", "v-cosited", 16, 8, "I420", "jpeg"},
      {"YUY2", "cosited", 17, 9, "I420", "mpeg2"},
      {"UYVY", "mpeg2", 16, 8, "YV12", "mpeg2"},
      {"Y444", "cosited", 16, 8, "I420", "jpeg"},
      {"Y444", "mpeg2", 17, 9, "YV12", "jpeg"},
      // Without a chroma-site, GStreamer's default for the size is the input's.
      {"Y42B", nullptr, 16, 8, "I420", "jpeg"},
      {"Y42B", nullptr, 1920, 1080, "I420", "mpeg2"},
      {"Y444", nullptr, 1920, 1080, "I420", "jpeg"},
      // Not resampled: as the input says, or nothing.
      {"Y42B", "cosited", 16, 8, "Y42B", "cosited"},
      {"YUY2", "cosited", 16, 8, "YUY2", "cosited"},
      {"NV12", "cosited", 16, 8, "I420", "cosited"},
      {"NV21", "jpeg", 16, 8, "YUY2", "jpeg"},
      {"I420", nullptr, 16, 8, "YUY2", nullptr},
      {"NV12", "mpeg2", 16, 8, "BGRx", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + (c.site ? c.site : "(none)") + " " +
                 std::to_string(c.width) + "x" + std::to_string(c.height) + " to " + c.output);
    Harness harness;
    harness.SetCaps(Caps(c.input, c.width, c.height, c.site ? std::string(",chroma-site=") + c.site : ""),
                    std::string("video/x-raw,format=") + c.output);
    ASSERT_EQ(harness.Push(MakeSource(c.input, c.width, c.height, 0, 8).buffer), GST_FLOW_OK);
    GstBuffer* out = harness.Pull();
    ASSERT_NE(out, nullptr);
    gst_buffer_unref(out);
    GstCaps* caps = harness.OutputCaps();
    EXPECT_STREQ(gst_structure_get_string(gst_caps_get_structure(caps, 0), "chroma-site"), c.expected);
    gst_caps_unref(caps);
  }
}

// Every input passes through with nothing to do; with something to do its
// frames are converted into their own format where the library can, and
// otherwise nothing negotiates.
TEST(IdspConvertTest, PassesEveryInputThroughWhenThereIsNothingToDo) {
  struct Case {
    const char* properties;
    const char* interlaceMode;
    bool passthrough;
    uint32_t mode;  // the converter of the others
    int32_t brightness;
  };
  const Case cases[] = {
      {"", "progressive", true, 0, 0},
      {"deinterlace=off", "interleaved", true, 0, 0},
      {"deinterlace=off method=adaptive", "mixed", true, 0, 0},
      {"brightness=1", "progressive", false, 0, 1},
      {"deinterlace=on colour=default", "progressive", false, IDSP_MODE_DEINTERLACE, 0},
  };
  for (const Case& c : cases) {
    for (const Input& input : kInputs) {
      SCOPED_TRACE(std::string(c.properties) + " " + input.name + " " + c.interlaceMode);
      Harness harness(c.properties);
      harness.SetCaps(Caps(input.name, 17, 9, std::string(",interlace-mode=") + c.interlaceMode),
                      Caps(input.name, 17, 9));
      Source source = MakeSource(input.name, 17, 9, 1, 2);
      const uint32_t code = OutputCode(input.name);
      if (!c.passthrough && !LibraryMakes(code, {c.mode}, input.source)) {
        EXPECT_EQ(harness.Push(source.buffer), GST_FLOW_NOT_NEGOTIATED);
        continue;
      }
      ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
      GstBuffer* out = harness.Pull();
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(out == source.buffer, c.passthrough);
      if (!c.passthrough) {
        Conversion conversion;
        conversion.mode = c.mode;
        conversion.params.luma_offset = c.brightness;
        GstCaps* caps = harness.OutputCaps();
        ExpectFrame(out, caps, OutputNamed(input.name), Convert(source, OutputNamed(input.name), conversion));
        gst_caps_unref(caps);
      }
      gst_buffer_unref(out);
      gst_buffer_unref(source.buffer);
    }
  }
}

// A property that stops frames passing through renegotiates: the input's
// format where the library makes it; else downstream that takes I420 too
// gets the conversion into it, and one that takes only the input's format a
// clean refusal.
TEST(IdspConvertTest, BrightnessOnAFormatPassedThroughRenegotiates) {
  for (const Input& input : kInputs) {
    SCOPED_TRACE(input.name);
    const bool makesOwn = LibraryMakes(OutputCode(input.name), {0}, input.source);
    for (const bool otherTaken : {true, false}) {
      SCOPED_TRACE(otherTaken ? "downstream takes I420 too" : "downstream takes the input's format alone");
      Harness harness;
      harness.SetCaps(Caps(input.name, 21, 11),
                      std::string("video/x-raw,format=") +
                          (otherTaken ? std::string("{ ") + input.name + ", I420 }" : input.name));
      Source source = MakeSource(input.name, 21, 11, 0, 4);
      ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
      GstBuffer* first = harness.Pull();
      EXPECT_EQ(first, source.buffer);
      if (first != nullptr) gst_buffer_unref(first);

      GstElement* element = gst_harness_find_element(harness.get(), "idspconvert");
      g_object_set(element, "brightness", 25, "colour", IDSP_COLOUR_DEFAULT, nullptr);
      gst_object_unref(element);
      const bool makesI420 = LibraryMakes(IDSP_FORMAT_I420, {0}, input.source);
      const std::string expected = makesOwn ? input.name : otherTaken && makesI420 ? "I420" : "";
      if (expected.empty()) {
        EXPECT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_NOT_NEGOTIATED);
        gst_buffer_unref(source.buffer);
        continue;
      }
      ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
      GstBuffer* brightened = harness.Pull();
      ASSERT_NE(brightened, nullptr);
      GstCaps* caps = harness.OutputCaps();
      EXPECT_STREQ(gst_structure_get_string(gst_caps_get_structure(caps, 0), "format"), expected.c_str());
      Conversion conversion;
      conversion.params.luma_offset = 25;
      ExpectFrame(brightened, caps, OutputNamed(expected), Convert(source, OutputNamed(expected), conversion));
      gst_caps_unref(caps);
      gst_buffer_unref(brightened);
      gst_buffer_unref(source.buffer);
    }
  }
}

// Adaptive deinterlacing of every input the library deinterlaces into the
// output: the field call on each frame and its neighbours, all of the same
// source; the others do not negotiate.
TEST(IdspConvertTest, AdaptiveFramesOfEverySourceAreTheLibrarysFieldCall) {
  const int width = 21, height = 12, count = 3;
  for (const Input& input : kInputs) {
    for (const char* outputName : {"BGRx", "I420", "YUY2"}) {
      SCOPED_TRACE(std::string(input.name) + " to " + outputName);
      const Format& output = OutputNamed(outputName);
      std::vector<Source> sources = AdaptiveSources(input.name, count, width, height, 120);
      Harness harness("method=adaptive rate=field colour=default");
      harness.SetCaps(Caps(input.name, width, height, ",interlace-mode=interleaved,field-order=top-field-first"),
                      std::string("video/x-raw,format=") + outputName);
      if (!LibraryMakes(output.code, {0, IDSP_MODE_ADAPTIVE}, input.source)) {
        EXPECT_EQ(harness.Push(gst_buffer_ref(sources[0].buffer)), GST_FLOW_NOT_NEGOTIATED);
        Unref(sources);
        continue;
      }
      for (Source& source : sources) ASSERT_EQ(harness.Push(gst_buffer_ref(source.buffer)), GST_FLOW_OK);
      ASSERT_TRUE(gst_harness_push_event(harness.get(), gst_event_new_eos()));
      ExpectAdaptiveOutputs(harness, sources, 0, 0, count, count, output, Caps(outputName, width, height),
                            IDSP_COLOUR_DEFAULT, 0, IDSP_FIELD_ORDER_TOP_FIRST, true);
      EXPECT_EQ(harness.Pull(), nullptr);
      Unref(sources);
    }
  }
}

}  // namespace

// A buffer whose memories hold exactly the bytes of source's buffer, cut at
// the given offsets into memories of their own, each a heap block of its own
// size (so that AddressSanitizer sees a read past any of them), described by
// a video meta with these offsets and strides, or by none.
struct Layout {
  gsize offsets[GST_VIDEO_MAX_PLANES];
  gint strides[GST_VIDEO_MAX_PLANES];
};

GstBuffer* ExactCopy(GstBuffer* original, gsize size, const std::vector<gsize>& cuts,
                     const Layout* layout) {
  GstMapInfo map;
  gst_buffer_map(original, &map, GST_MAP_READ);
  GstBuffer* copy = gst_buffer_new();
  std::vector<gsize> bounds = cuts;
  bounds.push_back(size);
  gsize begin = 0;
  for (gsize end : bounds) {
    void* block = g_memdup2(map.data + begin, end - begin);
    gst_buffer_append_memory(copy, gst_memory_new_wrapped(GstMemoryFlags(0), block, end - begin, 0,
                                                          end - begin, block, g_free));
    begin = end;
  }
  gst_buffer_unmap(original, &map);
  if (layout != nullptr) {
    gst_buffer_add_video_meta_full(copy, GST_VIDEO_FRAME_FLAG_NONE, GST_VIDEO_FORMAT_I420, 33, 17, 3,
                                   const_cast<gsize*>(layout->offsets), const_cast<gint*>(layout->strides));
  }
  GST_BUFFER_PTS(copy) = GST_BUFFER_PTS(original);
  GST_BUFFER_DURATION(copy) = GST_BUFFER_DURATION(original);
  return copy;
}

// Buffers the library must never read, made from a 33x17 I420 source with
// lines 3 bytes longer than their samples (planes at 0, 612 and 792, strides
// 36, 20 and 20, 972 bytes), and why.
struct HostileCase {
  const char* name;
  Layout layout;
  std::vector<gsize> cuts;
  bool meta;
  gsize size;  // 0: the whole buffer
};
const HostileCase kHostileCases[] = {
    {"a stride beyond the buffer", {{0, 612, 792}, {144, 20, 20}}, {}, true, 0},
    {"an offset beyond the buffer", {{0, 612, 1036}, {36, 20, 20}}, {}, true, 0},
    {"a plane ending past the buffer", {{0, 612, 800}, {36, 20, 20}}, {}, true, 0},
    {"a negative stride reaching before the buffer", {{0, 612, 792}, {-36, 20, 20}}, {}, true, 0},
    {"a negative stride from the middle", {{288, 612, 792}, {-36, 20, 20}}, {}, true, 0},
    {"a plane across two memories", {{0, 612, 792}, {36, 20, 20}}, {700}, true, 0},
    {"smaller than its caps, without meta", {}, {}, false, 900},
};

// Counts the element's warnings since the last call.
int TakeWarnings(GstBus* bus) {
  int warnings = 0;
  while (GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_WARNING)) {
    ++warnings;
    gst_message_unref(message);
  }
  return warnings;
}

// A buffer whose video meta lies, or that is smaller than its caps, is
// dropped with a warning, never read, and never a neighbour: the frames
// around it come out as if it had not come (a well-formed buffer of one
// memory per plane among them), on the plain and the adaptive path.
TEST(IdspConvertTest, DropsBuffersWhosePlanesLieOutsideThem) {
  const Format& output = OutputNamed("BGRx");
  const int width = 33, height = 17;
  const std::string outputCaps = Caps("BGRx", width, height);
  for (const HostileCase& c : kHostileCases) {
    for (const bool adaptive : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (adaptive ? ", adaptive" : ", plain"));
      std::vector<Source> sources = AdaptiveSources("I420", 4, width, height, 70, 0, 0);
      const gsize size = gst_buffer_get_size(sources[0].buffer);
      ASSERT_EQ(size, 972u);
      const Layout planes{{0, 612, 792}, {36, 20, 20}};
      GstBuffer* separate = ExactCopy(sources[2].buffer, size, {612, 792}, &planes);
      gst_buffer_unref(sources[2].buffer);
      sources[2].buffer = separate;
      GstBuffer* hostile = ExactCopy(sources[3].buffer, c.size != 0 ? c.size : size, c.cuts,
                                     c.meta ? &c.layout : nullptr);
      gst_buffer_unref(sources[3].buffer);
      sources.pop_back();

      Harness harness(adaptive ? "method=adaptive deinterlace=on colour=default" : "colour=default");
      GstBus* bus = gst_bus_new();
      gst_element_set_bus(harness.get()->element, bus);
      harness.SetCaps(Caps("I420", width, height), std::string("video/x-raw,format=BGRx"));
      ASSERT_EQ(harness.Push(gst_buffer_ref(sources[0].buffer)), GST_FLOW_OK);
      ASSERT_EQ(harness.Push(hostile), GST_FLOW_OK);
      EXPECT_EQ(TakeWarnings(bus), 1);
      for (size_t k = 1; k < sources.size(); ++k) {
        ASSERT_EQ(harness.Push(gst_buffer_ref(sources[k].buffer)), GST_FLOW_OK);
      }
      ASSERT_TRUE(gst_harness_push_event(harness.get(), gst_event_new_eos()));
      if (adaptive) {
        ExpectAdaptiveOutputs(harness, sources, 0, 0, sources.size(), sources.size(), output,
                              outputCaps, IDSP_COLOUR_DEFAULT, 0, IDSP_FIELD_ORDER_TOP_FIRST, false);
      } else {
        GstCaps* caps = gst_caps_from_string(outputCaps.c_str());
        Conversion conversion;
        conversion.colour = IDSP_COLOUR_DEFAULT;
        for (const Source& source : sources) {
          GstBuffer* out = harness.Pull();
          ASSERT_NE(out, nullptr);
          ExpectFrame(out, caps, output, Convert(source, output, conversion));
          gst_buffer_unref(out);
        }
        gst_caps_unref(caps);
      }
      EXPECT_EQ(harness.Pull(), nullptr);
      EXPECT_EQ(TakeWarnings(bus), 0);
      gst_element_set_bus(harness.get()->element, nullptr);
      gst_object_unref(bus);
      Unref(sources);
    }
  }
}

// A stride shorter than the line the library reads (a packed 4:2:2 line's
// whole pixel pairs: at an odd width, the last pair's V past the last pixel;
// NV12's U, V pairs) is dropped with a warning, never read; a stride of the
// whole line converts.
TEST(IdspConvertTest, DropsBuffersWhoseStridesAreShorterThanTheirLines) {
  struct Case {
    const char* format;
    int width, height;
    std::vector<gint> strides;
    bool dropped;
  };
  const Case cases[] = {
      {"YUY2", 33, 4, {66}, true},        {"YUY2", 33, 4, {68}, false},
      {"UYVY", 33, 4, {67}, true},        {"UYVY", 1, 4, {4}, false},
      {"NV12", 33, 4, {33, 33}, true},    {"NV12", 33, 4, {33, 34}, false},
      {"Y444", 9, 3, {9, 9, 8}, true},    {"Y42B", 9, 3, {9, 5, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.width) + " stride " +
                 std::to_string(c.strides.back()));
    const Input& input = InputNamed(c.format);
    gsize offsets[GST_VIDEO_MAX_PLANES] = {};
    gint strides[GST_VIDEO_MAX_PLANES] = {};
    gsize size = 0;
    for (int p = 0; p < input.planes; ++p) {
      offsets[p] = size;
      strides[p] = c.strides[p];
      size += gsize(c.strides[p]) * LibraryPlane(input, p, c.width, c.height).lines;
    }
    // Room after the last plane: its lines end inside the buffer even where
    // they are longer than the stride.
    size += 64;
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
    gst_buffer_memset(buffer, 0, 0x80, size);
    gst_buffer_add_video_meta_full(buffer, GST_VIDEO_FRAME_FLAG_NONE, gst_video_format_from_string(c.format),
                                   c.width, c.height, input.planes, offsets, strides);
    Harness harness;
    GstBus* bus = gst_bus_new();
    gst_element_set_bus(harness.get()->element, bus);
    harness.SetCaps(Caps(c.format, c.width, c.height), "video/x-raw,format=I420");
    ASSERT_EQ(harness.Push(buffer), GST_FLOW_OK);
    EXPECT_EQ(TakeWarnings(bus), c.dropped ? 1 : 0);
    GstBuffer* out = harness.Pull();
    EXPECT_EQ(out == nullptr, c.dropped);
    if (out != nullptr) gst_buffer_unref(out);
    gst_element_set_bus(harness.get()->element, nullptr);
    gst_object_unref(bus);
  }
}

// Run by CTest, the tests load GStreamer's plugins only from a directory of
// their own: every plugin the registry knows lies there (idspconvert, linked
// in, has no file), whatever else the machine has installed.
TEST(IdspConvertTest, LoadsOnlyThePluginsOfItsOwnDirectory) {
  const char* directory = g_getenv("GST_PLUGIN_SYSTEM_PATH_1_0");
  if (directory == nullptr) GTEST_SKIP() << "run outside CTest: the system's plugins are loaded";
  const std::string prefix = std::string(directory) + G_DIR_SEPARATOR_S;
  GList* plugins = gst_registry_get_plugin_list(gst_registry_get());
  int loadable = 0;
  for (GList* item = plugins; item != nullptr; item = item->next) {
    const gchar* file = gst_plugin_get_filename(GST_PLUGIN(item->data));
    if (file == nullptr) continue;
    ++loadable;
    EXPECT_EQ(std::string(file).rfind(prefix, 0), 0u) << file;
  }
  gst_plugin_list_free(plugins);
  EXPECT_GT(loadable, 0) << "the directory holds no plugin";
}

int main(int argc, char** argv) {
  gst_init(&argc, &argv);
  gst_idsp_convert_register(nullptr);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  gst_deinit();
  return result;
}
