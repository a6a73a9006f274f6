// The sources (idsp_options.source) through the image API, for every class:
// NV12 and NV21 give the bytes of I420 of the same samples, YUY2 and UYVY
// those of I422, under every ceiling, at odd sizes and in every plane layout,
// with nothing written outside the lines; 4:2:2 and 4:4:4 sources into a
// family that takes 4:2:0 give the bytes of their resampled 4:2:0 frame, and
// into the planar deinterlacer their chroma deinterlaced at its own
// resolution, then cut to 4:2:0; and what a converter of another source
// refuses.
#include <gtest/gtest.h>
#include <stddef.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/factory_table.h"
#include "core/formats.h"
#include "core/instruction_sets.h"
#include "core/sources.h"
#include "idsp/idsp.hpp"
#include "support/class_requests.h"
#include "support/plane_images.h"
#include "support/source_frames.h"

namespace idsp_test {
namespace {

using Request = ClassRequest;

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
    ForEveryCase(source, &seed, [&](const PlanarSamples& samples, const PitchLayout& layout,
                                    const idsp_params& params, uint32_t imageSeed) {
      const int32_t width = samples.width, height = samples.height;
      const PlanarSamples twinSamples =
          twinOf(samples, fieldsOfTheirOwn || params.interlaced != 0);
      const Image image = SourceImageOf(source, samples, layout, imageSeed);
      const Image twinImage = SourceImageOf(twin, twinSamples, layout, imageSeed);
      const ConvertedImage got = ConvertThroughImageApi(
          request.code->code, options, image.Readable(), width, height, params, layout, 0x5A);
      const ConvertedImage want =
          ConvertThroughImageApi(request.code->code, twinOptions, twinImage.Readable(), width,
                                 height, params, layout, 0x5A);
      ASSERT_EQ(got.status, IDSP_S_OK);
      ASSERT_EQ(want.status, IDSP_S_OK);
      EXPECT_TRUE(got.paddingHeld);
      ASSERT_EQ(got.lines, want.lines);
    });
  }

  // Calls check(samples, layout, params, imageSeed) for every size, pitch
  // layout and parameter set, on seeded random samples at source's siting,
  // until a check fails fatally.
  template <class Check>
  static void ForEveryCase(const idsp::SourceDescriptor& source, uint32_t* seed, Check check) {
    for (const auto& [width, height] : kSizes) {
      for (const PitchLayout& layout : kPitchLayouts) {
        for (const idsp_params& params : kParams) {
          SCOPED_TRACE(testing::Message() << source.name << " " << width << "x" << height << " "
                                          << layout.name << " offset " << params.luma_offset
                                          << " interlaced " << params.interlaced);
          const PlanarSamples samples = RandomSamples(width, height, source.siting, (*seed)++);
          check(samples, layout, params, *seed);
          if (HasFatalFailure()) return;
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
// averages, every line its own row in the plain and the blended frames. The
// adaptive deinterlacer averages the pairs only after deinterlacing the
// 4:4:4 chroma (adaptive_converter_test says so of every adaptive class).
TEST_P(Sources, FullChromaIntoYuy2IsAveragedPairByPair) {
  if (GetParam().code->output->layout != idsp::PixelLayout::kYuy2) GTEST_SKIP();
  if (GetParam().mode == IDSP_MODE_ADAPTIVE) GTEST_SKIP() << "averaged after deinterlacing";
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

// The planar deinterlacer's 4:2:0 output of finer chroma, as the model
// makes it: each chroma plane deinterlaced at its own resolution (first and
// last row copied, the others blended with the class's arithmetic, no
// brightness), each of the (width / 2) x (height / 2) samples the converter
// writes cut from deinterlaced rows 2r and 2r + 1 (and for 4:4:4 columns 2c
// and 2c + 1) in one rounding, the last column and row of an odd size from
// the source resampled to 4:2:0, unblended.
// The blend of each arithmetic, without brightness.
enum class BlendVariant { kScalar, kSimd };
int32_t Blend(int32_t p, int32_t m, int32_t q, BlendVariant variant) {
  if (variant == BlendVariant::kScalar) return (p + 2 * m + q + 2) >> 2;
  return (p >> 2) + (q >> 2) + (std::min(m + 1, 255) >> 1);
}

PlanarSamples DeinterlacedTo420(const PlanarSamples& samples, BlendVariant variant) {
  PlanarSamples out = ResampledTo420(samples, false);
  const int32_t columns = samples.ChromaColumns();
  const bool full = samples.siting == idsp::ChromaSiting::k444;
  for (int32_t plane = 0; plane < 2; ++plane) {
    const std::vector<uint8_t>& in = plane == 0 ? samples.u : samples.v;
    const auto at = [&](int32_t row, int32_t column) { return in[row * columns + column]; };
    const auto deinterlaced = [&](int32_t row, int32_t column) -> int32_t {
      if (row == 0 || row == samples.height - 1) return at(row, column);
      return Blend(at(row - 1, column), at(row, column), at(row + 1, column), variant);
    };
    for (int32_t row = 0; row < samples.height / 2; ++row) {
      for (int32_t x = 0; x < samples.width / 2; ++x) {
        const int32_t upper = 2 * row, lower = 2 * row + 1;
        const int32_t value =
            full ? (deinterlaced(upper, 2 * x) + deinterlaced(upper, 2 * x + 1) +
                    deinterlaced(lower, 2 * x) + deinterlaced(lower, 2 * x + 1) + 2) >> 2
                 : (deinterlaced(upper, x) + deinterlaced(lower, x) + 1) >> 1;
        (plane == 0 ? out.U(row, x) : out.V(row, x)) = static_cast<uint8_t>(value);
      }
    }
  }
  return out;
}

BlendVariant VariantOfClass(const std::string& className) {
  for (const idsp::FactoryRow& row : idsp::FactoryRows()) {
    if (className == row.converter.name) {
      return row.requiredIsa == idsp::kIsaNone ? BlendVariant::kScalar : BlendVariant::kSimd;
    }
  }
  ADD_FAILURE() << "no row for " << className;
  return BlendVariant::kScalar;
}

// The planar deinterlacer fed 4:2:2 or 4:4:4: luma as from I420 of the same
// luma, chroma as the model gives it, in every size (with bands of the
// class's scratch across columns and rows: 2101 columns and 37 lines),
// layout and parameter set, and nothing written outside the lines.
TEST_P(Sources, FinerChromaIsDeinterlacedAtItsOwnResolution) {
  const Request& request = GetParam();
  if (!idsp::IsPlanar(request.code->output->layout) || request.mode != IDSP_MODE_DEINTERLACE ||
      request.code->separatesFieldsOf != 0) {
    GTEST_SKIP();
  }
  const BlendVariant variant = VariantOfClass(request.className);
  // The image's planes in the order of the output's memory.
  const bool vFirst = request.code->output->layout == idsp::PixelLayout::kPlanarYvu;
  std::vector<std::pair<int32_t, int32_t>> sizes(std::begin(kSizes), std::end(kSizes));
  sizes.push_back({2101, 37});
  uint32_t seed = 11;
  for (const idsp::SourceDescriptor* source : {&idsp::kI422Source, &idsp::kI444Source}) {
    const idsp_options options = request.Options(source->code);
    for (const auto& [width, height] : sizes) {
      for (const PitchLayout& layout : kPitchLayouts) {
        if (width > 100 && &layout != &kPitchLayouts[2]) continue;
        for (const idsp_params& params : kParams) {
          SCOPED_TRACE(testing::Message() << source->name << " " << width << "x" << height << " "
                                          << layout.name << " offset " << params.luma_offset);
          const PlanarSamples samples = RandomSamples(width, height, source->siting, seed++);
          const Image image = SourceImageOf(*source, samples, layout, seed);
          const ConvertedImage got = ConvertThroughImageApi(
              request.code->code, options, image.Readable(), width, height, params, layout, 0x5A);
          ASSERT_EQ(got.status, IDSP_S_OK);
          EXPECT_TRUE(got.paddingHeld);
          const PlanarSamples lumaTwin = ResampledTo420(samples, false);
          const Image twinImage = SourceImageOf(idsp::kI420Source, lumaTwin, layout, seed);
          const ConvertedImage twin = ConvertThroughImageApi(
              request.code->code, request.Options(IDSP_SOURCE_I420), twinImage.Readable(), width,
              height, params, layout, 0x5A);
          ASSERT_EQ(twin.status, IDSP_S_OK);
          const PlanarSamples want = DeinterlacedTo420(samples, variant);
          ASSERT_EQ(got.lines.size(), 3u);
          EXPECT_EQ(got.lines[0], twin.lines[0]);
          EXPECT_EQ(got.lines[vFirst ? 2 : 1], want.u);
          EXPECT_EQ(got.lines[vFirst ? 1 : 2], want.v);
        }
      }
    }
  }
}

// The factory row of a request's class.
const idsp::FactoryRow* RowOf(const Request& request) {
  for (const idsp::FactoryRow& row : idsp::FactoryRows()) {
    if (row.output == request.code->output && request.className == row.converter.name) {
      return &row;
    }
  }
  return nullptr;
}

// The sitings finer than 4:2:0 that RGB output takes as they stand.
constexpr idsp::ChromaSiting kFinerSitings[] = {idsp::ChromaSiting::k422,
                                                 idsp::ChromaSiting::k444};

// RGB output of a 4:2:2 or 4:4:4 source: every pixel from the chroma of its
// own line (of its own pixel at 4:4:4), blended as its luma is when
// deinterlacing; in the default model as the reference model of the class's
// arithmetic gives it, in a standard one the bytes of the scalar class.
TEST_P(Sources, RgbTakesEachLinesOwnChroma) {
  const Request& request = GetParam();
  if (!idsp::IsRgb(request.code->output->layout) || request.mode == IDSP_MODE_ADAPTIVE) {
    GTEST_SKIP();
  }
  const idsp::FactoryRow* row = RowOf(request);
  ASSERT_NE(row, nullptr) << request.className;
  uint32_t seed = 7;
  for (const idsp::ChromaSiting siting : kFinerSitings) {
    const idsp::SourceDescriptor& source = PlanarSourceOf(siting);
    const idsp_options options = request.Options(source.code);
    idsp_options scalar = options;
    scalar.isa_ceiling = static_cast<int32_t>(idsp::IsaCeiling::kScalar);
    ASSERT_TRUE(Creates(request.code->code, options)) << source.name;
    ForEveryCase(source, &seed, [&](const PlanarSamples& samples, const PitchLayout& layout,
                                    const idsp_params& params, uint32_t imageSeed) {
      const Image image = SourceImageOf(source, samples, layout, imageSeed);
      const ConvertedImage got =
          ConvertThroughImageApi(request.code->code, options, image.Readable(), samples.width,
                                 samples.height, params, layout, 0x5A);
      ASSERT_EQ(got.status, IDSP_S_OK);
      EXPECT_TRUE(got.paddingHeld);
      if (request.colour != IDSP_COLOUR_DEFAULT) {
        const ConvertedImage twin =
            ConvertThroughImageApi(request.code->code, scalar, image.Readable(), samples.width,
                                   samples.height, params, layout, 0x5A);
        ASSERT_EQ(got.lines, twin.lines);
        return;
      }
      ASSERT_EQ(got.lines.front(), ModelRgbOfRow(*row, SamplesOf(samples), params.luma_offset,
                                                 params.interlaced != 0));
    });
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryClass, Sources,
    ::testing::ValuesIn(EveryClassRequest({0u, IDSP_MODE_DEINTERLACE, IDSP_MODE_ADAPTIVE})),
    ClassRequestName);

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

// The deinterlacer's rules on fixtures worked out by hand: a 2x4 I422 column
// deinterlaced (10, 63 or 62, 115, 40) and cut to 4:2:0 in the scalar and
// the SIMD arithmetic, and a 3x3 I444 frame whose last column and row come
// from the source, resampled.
TEST(SourceResampling, TheDeinterlacerCutsItsOwnRows) {
  struct Case {
    idsp::ChromaSiting siting;
    int32_t width, height;
    std::vector<uint8_t> u;
    int32_t ceiling;
    std::vector<uint8_t> want;
  };
  const Case cases[] = {
      {idsp::ChromaSiting::k422, 2, 4, {10, 20, 200, 40}, IDSP_ISA_SCALAR, {37, 78}},
      {idsp::ChromaSiting::k422, 2, 4, {10, 20, 200, 40}, IDSP_ISA_AUTO, {36, 78}},
      // Deinterlaced rows 0 4 8 / 100 104 108 / 200 204 208: (0 + 4 + 100 +
      // 104 + 2) >> 2, then column 2 of rows 0 and 1, then row 2 alone.
      {idsp::ChromaSiting::k444, 3, 3, {0, 4, 8, 100, 104, 108, 200, 204, 208}, IDSP_ISA_SCALAR,
       {52, 58, 202, 208}},
  };
  for (const Case& c : cases) {
    PlanarSamples samples{c.width, c.height, c.siting,
                          std::vector<uint8_t>(static_cast<size_t>(c.width) * c.height, 50), c.u,
                          c.u};
    const idsp::SourceDescriptor& source = PlanarSourceOf(c.siting);
    const Image image = SourceImageOf(source, samples, kPitchLayouts[0], 3);
    const ConvertedImage out = ConvertThroughImageApi(
        IDSP_FORMAT_IYUV,
        idsp::Options().Mode(IDSP_MODE_DEINTERLACE).IsaCeiling(c.ceiling).Source(source.code),
        image.Readable(), c.width, c.height, {0, 0}, kPitchLayouts[0], 0);
    ASSERT_EQ(out.status, IDSP_S_OK);
    EXPECT_EQ(out.lines[1], c.want) << source.name << " ceiling " << c.ceiling;
    EXPECT_EQ(out.lines[2], c.want) << source.name << " ceiling " << c.ceiling;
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
