// The sources (idsp_options.source) through the image API, for every class:
// NV12 and NV21 give the bytes of I420 of the same samples, YUY2 and UYVY
// those of I422, under every ceiling, at odd sizes and in every plane layout,
// with nothing written outside the lines; 4:2:2 and 4:4:4 sources into a
// family that takes 4:2:0 give the bytes of their resampled 4:2:0 frame; and
// what a converter of another source refuses.
#include <gtest/gtest.h>
#include <stddef.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/instruction_sets.h"
#include "core/sources.h"
#include "idsp/idsp.hpp"
#include "support/plane_images.h"
#include "support/source_frames.h"

namespace idsp_test {
namespace {

struct Request {
  const idsp::FormatCode* code;
  uint32_t mode;
  int32_t ceiling;
  int32_t colour;
  std::string className;
  idsp_options Options(uint32_t source) const {
    return idsp::Options().Mode(mode).IsaCeiling(ceiling).Colour(colour).Source(source);
  }
};

void PrintTo(const Request& request, std::ostream* out) {
  *out << request.code->name << " " << request.className << " mode " << request.mode
       << " colour " << request.colour;
}

// Every class each format code is served by on this machine in every mode,
// once; RGB output in the default model and a standard one.
std::vector<Request> Requests() {
  std::vector<Request> requests;
  std::set<std::string> seen;
  for (const idsp::FormatCode& code : idsp::kFormatCodes) {
    std::vector<int32_t> colours{IDSP_COLOUR_DEFAULT};
    if (idsp::IsRgb(code.output->layout)) colours.push_back(IDSP_COLOUR_BT709_LIMITED);
    for (uint32_t mode : {0u, IDSP_MODE_DEINTERLACE, IDSP_MODE_ADAPTIVE}) {
      for (const idsp::NamedCeiling& limit : idsp::LimitingCeilings()) {
        for (int32_t colour : colours) {
          const Request request{&code, mode, static_cast<int32_t>(limit.ceiling), colour, ""};
          const idsp_options options = request.Options(IDSP_SOURCE_I420);
          idsp_converter* converter = nullptr;
          if (idsp_create_with_options(code.code, &options, &converter) != IDSP_S_OK) continue;
          const std::string name = idsp_class_name(converter);
          idsp_destroy(converter);
          const std::string key = std::string(code.name) + name + std::to_string(mode) +
                                  std::to_string(colour);
          if (seen.insert(key).second) requests.push_back({&code, mode, request.ceiling, colour,
                                                           name});
        }
      }
    }
  }
  return requests;
}

std::string RequestName(const ::testing::TestParamInfo<Request>& info) {
  std::string name = std::string(info.param.code->name) + "_" + info.param.className + "_mode" +
                     std::to_string(info.param.mode) +
                     (info.param.colour != IDSP_COLOUR_DEFAULT ? "_bt709" : "");
  for (char& c : name) c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Odd widths and heights, the heights of 4n + 1 to 4n + 3 and 4n, single
// lines and columns, widths past the wide blocks, and frames taller than
// the bands the load step works in.
const std::pair<int32_t, int32_t> kSizes[] = {{1, 1},  {2, 2},  {3, 3},  {1, 6},   {6, 1},
                                              {7, 4},  {5, 7},  {4, 5},  {9, 10},  {17, 14},
                                              {33, 9}, {66, 3}, {65, 18}, {7, 70}, {35, 67}};

const idsp_params kParams[] = {{0, 0}, {-37, 1}, {45, 0}};

int32_t Create(uint32_t format, const idsp_options& options, idsp_converter** converter) {
  return idsp_create_with_options(format, &options, converter);
}

bool Creates(uint32_t format, const idsp_options& options) {
  idsp_converter* converter = nullptr;
  const bool made = idsp_create_with_options(format, &options, &converter) == IDSP_S_OK;
  idsp_destroy(converter);
  return made;
}

class Sources : public ::testing::TestWithParam<Request> {
 protected:
  // The output of source's converter for samples against that of twin's
  // (a planar source) for twinSamples, in every size, pitch layout and
  // parameter set.
  void ExpectSameBytes(const idsp::SourceDescriptor& source,
                       const idsp::SourceDescriptor& twin,
                       PlanarSamples (*twinOf)(const PlanarSamples&, bool fieldWise),
                       bool fieldsOfTheirOwn) {
    const Request& request = GetParam();
    const idsp_options options = request.Options(source.code);
    const idsp_options twinOptions = request.Options(twin.code);
    ASSERT_EQ(Creates(request.code->code, options), Creates(request.code->code, twinOptions))
        << source.name;
    if (!Creates(request.code->code, options)) return;
    uint32_t seed = 1;
    for (const auto& [width, height] : kSizes) {
      for (const PitchLayout& layout : kPitchLayouts) {
        for (const idsp_params& params : kParams) {
          SCOPED_TRACE(testing::Message() << source.name << " " << width << "x" << height << " "
                                          << layout.name << " offset " << params.luma_offset
                                          << " interlaced " << params.interlaced);
          const PlanarSamples samples = RandomSamples(width, height, source.siting, seed++);
          const PlanarSamples twinSamples =
              twinOf(samples, fieldsOfTheirOwn || params.interlaced != 0);
          const Image image = SourceImageOf(source, samples, layout, seed);
          const Image twinImage = SourceImageOf(twin, twinSamples, layout, seed);
          const ConvertedImage got = ConvertThroughImageApi(
              request.code->code, options, image.Readable(), width, height, params, layout, 0x5A);
          const ConvertedImage want =
              ConvertThroughImageApi(request.code->code, twinOptions, twinImage.Readable(), width,
                                     height, params, layout, 0x5A);
          ASSERT_EQ(got.status, IDSP_S_OK);
          ASSERT_EQ(want.status, IDSP_S_OK);
          EXPECT_TRUE(got.paddingHeld);
          ASSERT_EQ(got.lines, want.lines);
        }
      }
    }
  }
};

PlanarSamples Same(const PlanarSamples& samples, bool) { return samples; }

TEST_P(Sources, InterleavedChromaGivesTheBytesOfI420) {
  ExpectSameBytes(idsp::kNv12Source, idsp::kI420Source, &Same, false);
  ExpectSameBytes(idsp::kNv21Source, idsp::kI420Source, &Same, false);
}

TEST_P(Sources, PackedLinesGiveTheBytesOfI422) {
  ExpectSameBytes(idsp::kYuy2Source, idsp::kI422Source, &Same, false);
  ExpectSameBytes(idsp::kUyvySource, idsp::kI422Source, &Same, false);
}

// A planar family fed 4:2:2 or 4:4:4 without deinterlacing: the bytes of the
// 4:2:0 frame of the resampling rules, field-wise where the frame is
// interlaced and always for the field-separating converters.
TEST_P(Sources, FinerChromaIntoAPlanarFrameIsResampledOnce) {
  const Request& request = GetParam();
  if (!idsp::IsPlanar(request.code->output->layout) || request.mode != 0) GTEST_SKIP();
  const bool fields = request.code->separatesFieldsOf != 0;
  ExpectSameBytes(idsp::kI422Source, idsp::kI420Source, &ResampledTo420, fields);
  ExpectSameBytes(idsp::kI444Source, idsp::kI420Source, &ResampledTo420, fields);
}

PlanarSamples PairsAveraged(const PlanarSamples& samples, bool) { return ResampledTo422(samples); }

// A YUY2 family fed 4:4:4: the bytes of the 4:2:2 frame of its pixel pairs'
// averages, every line its own row in the plain and the blended frames.
TEST_P(Sources, FullChromaIntoYuy2IsAveragedPairByPair) {
  if (GetParam().code->output->layout != idsp::PixelLayout::kYuy2) GTEST_SKIP();
  ExpectSameBytes(idsp::kI444Source, idsp::kI422Source, &PairsAveraged, false);
}

// The samples one pixel wider, the new last luma column a copy of the one
// before it; the chroma, whose columns an odd width already rounds up, as it
// is.
PlanarSamples WithLastLumaColumnRepeated(const PlanarSamples& samples) {
  PlanarSamples wider = samples;
  wider.width = samples.width + 1;
  wider.y.clear();
  for (int32_t line = 0; line < samples.height; ++line) {
    const auto first = samples.y.begin() + static_cast<ptrdiff_t>(line) * samples.width;
    wider.y.insert(wider.y.end(), first, first + samples.width);
    wider.y.push_back(first[samples.width - 1]);
  }
  return wider;
}

// At an odd width the image API completes a 4:2:2 frame's last YUY2 pixel
// pair as it completes 4:2:0: its Y1 repeats its Y0 and its V is that
// column's, blended as the U beside it where the converter blends. That is
// the frame one pixel wider whose last luma column repeats the one before.
TEST_P(Sources, AnOddWidthOf422EndsWithItsLastPixelRepeated) {
  const Request& request = GetParam();
  if (request.code->output->layout != idsp::PixelLayout::kYuy2) GTEST_SKIP();
  const idsp_options options = request.Options(IDSP_SOURCE_I422);
  if (!Creates(request.code->code, options)) GTEST_SKIP() << "takes no 4:2:2";
  uint32_t seed = 11;
  for (int32_t width : {1, 3, 5, 15, 17, 31, 33, 65}) {
    for (int32_t height : {1, 2, 3, 6, 9}) {
      for (const PitchLayout& layout : kPitchLayouts) {
        for (const idsp_params& params : kParams) {
          SCOPED_TRACE(testing::Message()
                       << width << "x" << height << " " << layout.name << " offset "
                       << params.luma_offset << " interlaced " << params.interlaced);
          const PlanarSamples samples =
              RandomSamples(width, height, idsp::ChromaSiting::k422, seed++);
          const PlanarSamples wider = WithLastLumaColumnRepeated(samples);
          const Image image = SourceImageOf(idsp::kI422Source, samples, layout, seed);
          const Image widerImage = SourceImageOf(idsp::kI422Source, wider, layout, seed);
          const ConvertedImage got = ConvertThroughImageApi(
              request.code->code, options, image.Readable(), width, height, params, layout, 0x5A);
          const ConvertedImage want =
              ConvertThroughImageApi(request.code->code, options, widerImage.Readable(), width + 1,
                                     height, params, layout, 0x5A);
          ASSERT_EQ(got.status, IDSP_S_OK);
          ASSERT_EQ(want.status, IDSP_S_OK);
          EXPECT_TRUE(got.paddingHeld);
          ASSERT_EQ(got.lines, want.lines);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryClass, Sources, ::testing::ValuesIn(Requests()), RequestName);

// The rules on fixtures small enough to work out by hand.
TEST(SourceResampling, EachRuleRoundsOnce) {
  PlanarSamples s422{2, 5, idsp::ChromaSiting::k422, std::vector<uint8_t>(10, 0),
                     {10, 11, 13, 200, 0}, {255, 254, 0, 1, 7}};
  const PlanarSamples frame = ResampledTo420(s422, false);
  EXPECT_EQ(frame.u, (std::vector<uint8_t>{11, 107, 0}));   // (10+11+1)>>1, (13+200+1)>>1, alone
  EXPECT_EQ(frame.v, (std::vector<uint8_t>{255, 1, 7}));
  const PlanarSamples fields = ResampledTo420(s422, true);
  EXPECT_EQ(fields.u, (std::vector<uint8_t>{12, 106, 0}));  // rows 0+2, 1+3, 4 alone
  PlanarSamples s444{3, 2, idsp::ChromaSiting::k444, std::vector<uint8_t>(6, 0),
                     {1, 2, 9, 4, 4, 10}, {0, 0, 0, 0, 0, 1}};
  const PlanarSamples quads = ResampledTo420(s444, false);
  EXPECT_EQ(quads.u, (std::vector<uint8_t>{3, 10}));  // (1+2+4+4+2)>>2, (9+10+1)>>1
  EXPECT_EQ(quads.v, (std::vector<uint8_t>{0, 1}));
  const PlanarSamples pairs = ResampledTo422(s444);
  EXPECT_EQ(pairs.u, (std::vector<uint8_t>{2, 9, 4, 10}));
}

// The library's own rules against the fixtures: a 2x5 I422 frame copied to
// I420 gives the chroma the rules give.
TEST(SourceResampling, TheCopyOfA422FrameHoldsTheRulesChroma) {
  PlanarSamples s422{2, 5, idsp::ChromaSiting::k422, std::vector<uint8_t>(10, 50),
                     {10, 11, 13, 200, 0}, {255, 254, 0, 1, 7}};
  const Image image = SourceImageOf(idsp::kI422Source, s422, kPitchLayouts[0], 3);
  for (int32_t interlaced : {0, 1}) {
    const ConvertedImage out = ConvertThroughImageApi(
        IDSP_FORMAT_I420, idsp::Options().Source(IDSP_SOURCE_I422), image.Readable(), 2, 5,
        {0, interlaced}, kPitchLayouts[0], 0);
    ASSERT_EQ(out.status, IDSP_S_OK);
    const PlanarSamples want = ResampledTo420(s422, interlaced != 0);
    EXPECT_EQ(out.lines[1], want.u);
    EXPECT_EQ(out.lines[2], want.v);
  }
}

TEST(SourceOptions, UnknownSourcesAndTheOlderCallAreRefused) {
  idsp_converter* converter = nullptr;
  EXPECT_EQ(Create(IDSP_FORMAT_RGB32, idsp::Options().Source(7), &converter),
            IDSP_E_INVALIDARG);
  EXPECT_EQ(converter, nullptr);
  EXPECT_EQ(Create(IDSP_FORMAT_RGB32, idsp::Options().Source(0x3231564E),
                                     &converter),
            IDSP_E_INVALIDARG);
  // idsp_process implies the chroma pitch of planar 4:2:0.
  for (const idsp::SourceDescriptor* source : idsp::kSources) {
    const idsp_options options = idsp::Options().Source(source->code);
    ASSERT_EQ(idsp_create_with_options(IDSP_FORMAT_IYUV, &options, &converter), IDSP_S_OK)
        << source->name;
    uint8_t plane[64] = {};
    uint8_t out[64] = {};
    const idsp_params params{0, 0};
    EXPECT_EQ(idsp_process(converter, out, 4, plane, plane, plane, 4, 4, 2, &params),
              source == &idsp::kI420Source ? IDSP_S_OK : IDSP_E_INVALIDARG)
        << source->name;
    idsp_destroy(converter);
  }
}

// The planes a source does not use are not read, and those it uses are
// checked as it lays them out.
TEST(SourceOptions, PlanesAreCheckedAsTheSourceLaysThemOut) {
  const uint8_t luma[8 * 4] = {};
  const uint8_t pairs[8 * 2] = {};
  uint8_t out[8 * 4 * 4];
  const idsp_image dst{{out, nullptr, nullptr}, {32, 0, 0}};
  const idsp_params params{0, 0};
  idsp_converter* converter = nullptr;
  ASSERT_EQ(Create(IDSP_FORMAT_RGB32, idsp::Options().Source(IDSP_SOURCE_NV12),
                                     &converter),
            IDSP_S_OK);
  const idsp_const_image nv12{{luma, pairs, nullptr}, {8, 8, 0}};
  EXPECT_EQ(idsp_process_image(converter, &dst, &nv12, 8, 4, &params), IDSP_S_OK);
  const idsp_const_image shortPairs{{luma, pairs, nullptr}, {8, 7, 0}};
  EXPECT_EQ(idsp_process_image(converter, &dst, &shortPairs, 8, 4, &params), IDSP_E_INVALIDARG);
  idsp_destroy(converter);
  ASSERT_EQ(Create(IDSP_FORMAT_RGB32, idsp::Options().Source(IDSP_SOURCE_NV21),
                                     &converter),
            IDSP_S_OK);
  const idsp_const_image noPairs{{luma, nullptr, nullptr}, {8, 8, 0}};
  EXPECT_EQ(idsp_process_image(converter, &dst, &noPairs, 8, 4, &params), IDSP_E_INVALIDARG);
  idsp_destroy(converter);
}

}  // namespace
}  // namespace idsp_test
