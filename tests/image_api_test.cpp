// The image API (idsp_create_with_options, idsp_process_image): for every
// request, size and plane layout, the whole frame that Process gives and the
// completion of what it leaves, whatever the pitches; every byte written and
// nothing outside the lines; every argument error with nothing written.
#include <gtest/gtest.h>
#include <stddef.h>
#include <string.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/instruction_sets.h"
#include "idsp/idsp.hpp"
#include "support/class_requests.h"
#include "support/guarded_buffer.h"
#include "support/plane_images.h"
#include "support/reference_whole_frame.h"

namespace idsp_test {
namespace {

using Request = ClassRequest;

// Odd widths and heights, 4n + 1 and 4n + 2 heights, single lines and columns,
// and widths past the wide blocks.
const std::pair<int32_t, int32_t> kSizes[] = {
    {1, 1},  {2, 2},  {3, 3},  {1, 6},   {6, 1},  {7, 4},  {5, 7},   {4, 5},
    {9, 10}, {15, 6}, {16, 2}, {17, 14}, {31, 5}, {33, 9}, {65, 18}, {66, 3}};

class ImageApi : public ::testing::TestWithParam<Request> {
 protected:
  void SetUp() override {
    const idsp_options options = idsp::Options()
                                     .Mode(GetParam().mode)
                                     .IsaCeiling(GetParam().ceiling)
                                     .Colour(GetParam().colour);
    ASSERT_EQ(idsp_create_with_options(GetParam().code->code, &options, &converter_), IDSP_S_OK);
    ASSERT_EQ(GetParam().className, idsp_class_name(converter_));
  }
  void TearDown() override { idsp_destroy(converter_); }
  const idsp::FormatDescriptor& output() const { return *GetParam().code->output; }

  idsp_converter* converter_ = nullptr;
};


// The whole frame by Process and the completion rules, in every plane layout:
// over two different fills, so a byte left unwritten shows, and with the
// bytes between the lines untouched.
TEST_P(ImageApi, GivesTheWholeFrameOfProcessInEveryLayout) {
  for (const auto& size : kSizes) {
    const int32_t width = size.first, height = size.second;
    for (const PitchLayout& layout : kPitchLayouts) {
      for (const idsp_params params :
           {idsp_params{0, 0}, idsp_params{-40, 1}, idsp_params{300, 0}}) {
        const Image source = SourceImage(width, height, layout, 31 * width + height);
        const std::vector<PlaneBytes> expected =
            WholeFrameByProcess(converter_, output(), GetParam().code->separatesFieldsOf != 0,
                                source.Readable(), width, height, params);
        const std::string where = std::to_string(width) + "x" + std::to_string(height) + " " +
                                  layout.name + " offset " + std::to_string(params.luma_offset) +
                                  " interlaced " + std::to_string(params.interlaced);
        for (const uint8_t fill : {0x00, 0xFF}) {
          Image destination = DestinationImage(output(), width, height, layout);
          for (Plane& plane : destination.planes) plane.Fill(fill);
          const idsp_image dst = destination.Writable();
          const idsp_const_image src = source.Readable();
          ASSERT_EQ(idsp_process_image(converter_, &dst, &src, width, height, &params), IDSP_S_OK)
              << where;
          ASSERT_EQ(destination.planes.size(), expected.size());
          for (size_t plane = 0; plane < expected.size(); ++plane) {
            EXPECT_EQ(destination.planes[plane].Lines(), expected[plane])
                << where << " plane " << plane << " fill " << int{fill};
            EXPECT_TRUE(destination.planes[plane].PaddingHolds(fill))
                << where << " plane " << plane;
          }
        }
      }
    }
  }
}

// A bottom-up destination holds the top-down picture with its lines reversed
// in memory.
TEST_P(ImageApi, BottomUpIsTheTopDownPictureFlipped) {
  const int32_t width = 9, height = 6;
  const Image source = SourceImage(width, height, kPitchLayouts[0], 5);
  Image down = DestinationImage(output(), width, height, kPitchLayouts[0]);
  const PitchLayout tightBottomUp{"tight_bottom_up", &TightPitch,
                                  [](int32_t, int32_t rowBytes) { return -rowBytes; }};
  Image up = DestinationImage(output(), width, height, tightBottomUp);
  const idsp_params params{10, 0};
  const idsp_const_image src = source.Readable();
  const idsp_image downImage = down.Writable(), upImage = up.Writable();
  ASSERT_EQ(idsp_process_image(converter_, &downImage, &src, width, height, &params), IDSP_S_OK);
  ASSERT_EQ(idsp_process_image(converter_, &upImage, &src, width, height, &params), IDSP_S_OK);
  for (size_t plane = 0; plane < down.planes.size(); ++plane) {
    const Plane& top = down.planes[plane];
    const Plane& bottom = up.planes[plane];
    for (int32_t line = 0; line < top.rows(); ++line) {
      const uint8_t* memoryLine =
          bottom.buffer().data() + static_cast<size_t>(line) * top.rowBytes();
      EXPECT_EQ(0, memcmp(top.Line(top.rows() - 1 - line), memoryLine, top.rowBytes()))
          << "plane " << plane << " line " << line;
    }
  }
}

// What an argument error breaks (each one IDSP_E_INVALIDARG).
struct ArgumentError {
  const char* what;
  void (*spoil)(idsp_image* dst, idsp_const_image* src, int32_t* width, int32_t* height);
  bool planarOnly;  // a packed output does not read the planes it spoils
};

// A short pitch is one byte short of a line, in either direction.
const ArgumentError kArgumentErrors[] = {
    {"negative width", [](idsp_image*, idsp_const_image*, int32_t* w, int32_t*) { *w = -1; },
     false},
    {"negative height", [](idsp_image*, idsp_const_image*, int32_t*, int32_t* h) { *h = -2; },
     false},
    {"width beyond the limit",
     [](idsp_image*, idsp_const_image*, int32_t* w, int32_t*) { *w = 65537; }, false},
    {"height beyond the limit",
     [](idsp_image*, idsp_const_image*, int32_t*, int32_t* h) { *h = 1 << 20; }, false},
    {"null source luma",
     [](idsp_image*, idsp_const_image* s, int32_t*, int32_t*) { s->data[0] = nullptr; }, false},
    {"null source U",
     [](idsp_image*, idsp_const_image* s, int32_t*, int32_t*) { s->data[1] = nullptr; }, false},
    {"null source V",
     [](idsp_image*, idsp_const_image* s, int32_t*, int32_t*) { s->data[2] = nullptr; }, false},
    {"short source luma pitch",
     [](idsp_image*, idsp_const_image* s, int32_t* w, int32_t*) { s->pitch[0] = *w - 1; }, false},
    {"short source U pitch",
     [](idsp_image*, idsp_const_image* s, int32_t* w, int32_t*) { s->pitch[1] = (*w + 1) / 2 - 1; },
     false},
    {"short upward source V pitch",
     [](idsp_image*, idsp_const_image* s, int32_t* w, int32_t*) { s->pitch[2] = 1 - (*w + 1) / 2; },
     false},
    {"source plane spanning 2 GiB",
     [](idsp_image*, idsp_const_image* s, int32_t*, int32_t*) { s->pitch[0] = 1 << 30; }, false},
    {"null destination",
     [](idsp_image* d, idsp_const_image*, int32_t*, int32_t*) { d->data[0] = nullptr; }, false},
    {"short destination pitch",
     [](idsp_image* d, idsp_const_image*, int32_t*, int32_t*) { d->pitch[0] = d->pitch[0] - 1; },
     false},
    {"short upward destination pitch",
     [](idsp_image* d, idsp_const_image*, int32_t*, int32_t*) { d->pitch[0] = 1 - d->pitch[0]; },
     false},
    {"null second destination plane",
     [](idsp_image* d, idsp_const_image*, int32_t*, int32_t*) { d->data[1] = nullptr; }, true},
    {"short third destination pitch",
     [](idsp_image* d, idsp_const_image*, int32_t*, int32_t*) { d->pitch[2] -= 1; }, true},
};

// Every argument error returns its status and writes nothing; the same
// arguments unspoilt convert.
TEST_P(ImageApi, RejectsEveryArgumentErrorWritingNothing) {
  const int32_t width = 7, height = 5;
  const Image source = SourceImage(width, height, kPitchLayouts[0], 9);
  const idsp_params params{0, 0};
  for (const ArgumentError& error : kArgumentErrors) {
    Image destination = DestinationImage(output(), width, height, kPitchLayouts[0]);
    for (Plane& plane : destination.planes) plane.Fill(0x5A);
    idsp_image dst = destination.Writable();
    idsp_const_image src = source.Readable();
    int32_t spoiltWidth = width, spoiltHeight = height;
    if (error.planarOnly && output().planeCount == 1) continue;
    error.spoil(&dst, &src, &spoiltWidth, &spoiltHeight);
    EXPECT_EQ(idsp_process_image(converter_, &dst, &src, spoiltWidth, spoiltHeight, &params),
              IDSP_E_INVALIDARG)
        << error.what;
    for (const Plane& plane : destination.planes) {
      const PlaneBytes untouched(plane.buffer().size(), 0x5A);
      EXPECT_EQ(0, memcmp(plane.buffer().data(), untouched.data(), untouched.size())) << error.what;
    }
  }
  const Image destination = DestinationImage(output(), width, height, kPitchLayouts[0]);
  const idsp_image dst = destination.Writable();
  const idsp_const_image src = source.Readable();
  EXPECT_EQ(idsp_process_image(converter_, &dst, &src, width, height, &params), IDSP_S_OK);
  EXPECT_EQ(idsp_process_image(nullptr, &dst, &src, width, height, &params), IDSP_E_POINTER);
  EXPECT_EQ(idsp_process_image(converter_, nullptr, &src, width, height, &params), IDSP_E_POINTER);
  EXPECT_EQ(idsp_process_image(converter_, &dst, nullptr, width, height, &params), IDSP_E_POINTER);
  EXPECT_EQ(idsp_process_image(converter_, &dst, &src, width, height, nullptr), IDSP_E_POINTER);
}

// Whether a request's converter gives the same bytes with each destination
// plane on its own source plane: the plain planar copy alone.
bool WorksInPlace(const Request& request) {
  return request.mode == 0 && request.code->separatesFieldsOf == 0 &&
         idsp::IsPlanar(request.code->output->layout);
}

// The destination of output on the source's own planes, each plane on the
// plane it is copied from (YV12: Y, V, U).
int32_t SourcePlaneOf(const idsp::FormatDescriptor& output, int32_t destinationPlane) {
  const bool vFirst = output.layout == idsp::PixelLayout::kPlanarYvu;
  return vFirst && destinationPlane > 0 ? 3 - destinationPlane : destinationPlane;
}

idsp_image OnItsSource(const idsp::FormatDescriptor& output, const idsp_const_image& src) {
  idsp_image dst{};
  for (int32_t plane = 0; plane < 3; ++plane) {
    const int32_t from = SourcePlaneOf(output, plane);
    dst.data[plane] = const_cast<uint8_t*>(src.data[from]);
    dst.pitch[plane] = src.pitch[from];
  }
  return dst;
}

// Planes of a call laid out in one buffer (source Y, U, V, then the
// destination's planes), each as a byte offset and a pitch.
struct SharedLayout {
  const char* what;
  int32_t offset[6];
  int32_t pitch[6];
  enum Outcome { kRefused, kConverted, kConvertedInPlace } outcome;
  bool planarOnly;  // it moves a plane a packed output does not have
};

// Frames of up to 7 x 5 with pitches of 64 and more, so that every layout
// fits every output's lines. Separate planes first, then the cases that move
// one plane onto another's bytes or between its lines.
constexpr int32_t kSharedWidth = 7, kSharedHeight = 5;
const SharedLayout kSharedLayouts[] = {
    {"separate planes", {0, 640, 960, 1280, 1920, 2240}, {64, 64, 64, 64, 64, 64},
     SharedLayout::kConverted, false},
    {"destination on the source luma", {0, 640, 960, 0, 1920, 2240}, {64, 64, 64, 64, 64, 64},
     SharedLayout::kConvertedInPlace, false},
    {"destination on the source luma a line down", {0, 640, 960, 64, 1920, 2240},
     {64, 64, 64, 64, 64, 64}, SharedLayout::kRefused, false},
    {"destination luma ending in the source U's first line", {0, 640, 960, 384, 1920, 2240},
     {64, 64, 64, 64, 64, 64}, SharedLayout::kRefused, false},
    {"bottom-up destination over the source luma", {0, 640, 960, 256, 1920, 2240},
     {64, 64, 64, -64, 64, 64}, SharedLayout::kRefused, false},
    {"destination luma between the source luma's lines", {0, 640, 960, 64, 1920, 2240},
     {128, 64, 64, 128, 64, 64}, SharedLayout::kConverted, false},
    {"destination luma lines reaching a byte into the source luma's", {0, 640, 960, 127, 1920, 2240},
     {128, 64, 64, 128, 64, 64}, SharedLayout::kRefused, false},
    {"destination luma on the source V", {0, 640, 960, 960, 1920, 2240},
     {64, 64, 64, 64, 64, 64}, SharedLayout::kRefused, false},
    {"second destination plane on the source luma", {0, 640, 960, 1280, 0, 2240},
     {64, 64, 64, 64, 64, 64}, SharedLayout::kRefused, true},
    {"second destination plane in the first's last line", {0, 640, 960, 1280, 1280 + 4 * 64 + 3, 2240},
     {64, 64, 64, 64, 64, 64}, SharedLayout::kRefused, true},
    {"third destination plane on the second", {0, 640, 960, 1280, 1920, 1920},
     {64, 64, 64, 64, 64, 64}, SharedLayout::kRefused, true},
    {"destination planes interleaved line by line", {0, 640, 960, 1280, 1344, 2240},
     {64, 64, 64, 128, 128, 64}, SharedLayout::kConverted, true},
};

// Planes that share bytes are refused with nothing written, except a plane
// given exactly on its own source to the plain copy, and planes interleaved
// line by line, which share none: those convert to the bytes of planes
// apart.
TEST_P(ImageApi, RefusesPlanesThatShareBytes) {
  constexpr size_t kBufferBytes = 4096;
  for (const SharedLayout& layout : kSharedLayouts) {
    if (layout.planarOnly && output().planeCount == 1) continue;
    GuardedBuffer buffer(kBufferBytes);
    for (size_t at = 0; at < kBufferBytes; ++at) buffer.data()[at] = static_cast<uint8_t>(at * 37 + 11);
    const auto place = [&](const int32_t* offset, const int32_t* pitch, int32_t first,
                           uint8_t** data, int32_t* pitches) {
      for (int32_t plane = 0; plane < 3; ++plane) {
        data[plane] = buffer.data() + offset[first + plane];
        pitches[plane] = pitch[first + plane];
      }
    };
    idsp_const_image src{};
    idsp_image dst{};
    uint8_t* sourceData[3];
    place(layout.offset, layout.pitch, 0, sourceData, src.pitch);
    for (int32_t plane = 0; plane < 3; ++plane) src.data[plane] = sourceData[plane];
    place(layout.offset, layout.pitch, 3, dst.data, dst.pitch);
    const idsp_params params{12, 0};
    Image apart = DestinationImage(output(), kSharedWidth, kSharedHeight, kPitchLayouts[0]);
    const idsp_image apartImage = apart.Writable();
    ASSERT_EQ(idsp_process_image(converter_, &apartImage, &src, kSharedWidth, kSharedHeight, &params),
              IDSP_S_OK);
    const PlaneBytes before(buffer.data(), buffer.data() + kBufferBytes);
    const bool converts = layout.outcome == SharedLayout::kConverted ||
                          (layout.outcome == SharedLayout::kConvertedInPlace && WorksInPlace(GetParam()));
    ASSERT_EQ(idsp_process_image(converter_, &dst, &src, kSharedWidth, kSharedHeight, &params),
              converts ? IDSP_S_OK : IDSP_E_INVALIDARG)
        << layout.what;
    if (!converts) {
      EXPECT_EQ(0, memcmp(buffer.data(), before.data(), kBufferBytes)) << layout.what;
      continue;
    }
    for (size_t plane = 0; plane < apart.planes.size(); ++plane) {
      const Plane& expected = apart.planes[plane];
      for (int32_t line = 0; line < expected.rows(); ++line) {
        EXPECT_EQ(0, memcmp(dst.data[plane] + line * dst.pitch[plane], expected.Line(line),
                            expected.rowBytes()))
            << layout.what << " plane " << plane << " line " << line;
      }
    }
  }
}

// In place over every size, pitch layout and brightness: the plain copy gives
// the bytes of a separate destination; every other converter refuses.
TEST_P(ImageApi, InPlaceIsTheCopyOfASeparateDestinationOrRefused) {
  if (!idsp::IsPlanar(output().layout)) return;
  for (const auto& size : kSizes) {
    const int32_t width = size.first, height = size.second;
    for (const PitchLayout& layout : kPitchLayouts) {
      const idsp_params params{-40, 0};
      const Image source = SourceImage(width, height, layout, 7 * width + height);
      const std::vector<PlaneBytes> expected =
          WholeFrameByProcess(converter_, output(), GetParam().code->separatesFieldsOf != 0,
                              source.Readable(), width, height, params);
      const Image inPlace = SourceImage(width, height, layout, 7 * width + height);
      const idsp_const_image src = inPlace.Readable();
      const idsp_image dst = OnItsSource(output(), src);
      const std::vector<PlaneBytes> original = inPlace.Lines();
      const std::string where =
          std::to_string(width) + "x" + std::to_string(height) + " " + layout.name;
      if (!WorksInPlace(GetParam())) {
        EXPECT_EQ(idsp_process_image(converter_, &dst, &src, width, height, &params),
                  IDSP_E_INVALIDARG)
            << where;
        EXPECT_EQ(inPlace.Lines(), original) << where;
        continue;
      }
      ASSERT_EQ(idsp_process_image(converter_, &dst, &src, width, height, &params), IDSP_S_OK)
          << where;
      for (int32_t plane = 0; plane < 3; ++plane) {
        EXPECT_EQ(inPlace.planes[SourcePlaneOf(output(), plane)].Lines(), expected[plane])
            << where << " plane " << plane;
      }
    }
  }
}

// Past the cache, on rows that start on cache lines, the copy streams its
// stores: in place it still gives the bytes of a separate destination.
TEST_P(ImageApi, InPlaceCopyPastTheCacheIsTheCopyOfASeparateDestination) {
  if (!WorksInPlace(GetParam())) GTEST_SKIP() << "the plain copy only";
  const int32_t width = 3840, height = 1600;  // 9 MB of output, every pitch a cache line multiple
  const PitchLayout& aligned = kPitchLayouts[1];
  const idsp_params params{25, 0};
  const Image source = SourceImage(width, height, aligned, 17);
  Image apart = DestinationImage(output(), width, height, aligned);
  const idsp_const_image src = source.Readable();
  const idsp_image apartImage = apart.Writable();
  ASSERT_EQ(idsp_process_image(converter_, &apartImage, &src, width, height, &params), IDSP_S_OK);
  const idsp_image inPlace = OnItsSource(output(), src);
  ASSERT_EQ(idsp_process_image(converter_, &inPlace, &src, width, height, &params), IDSP_S_OK);
  for (int32_t plane = 0; plane < 3; ++plane) {
    EXPECT_TRUE(source.planes[SourcePlaneOf(output(), plane)].Lines() == apart.planes[plane].Lines())
        << "plane " << plane;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryClass, ImageApi,
                         ::testing::ValuesIn(EveryClassRequest({0u, IDSP_MODE_DEINTERLACE})),
                         ClassRequestName);

// The options structure: its size first, so that it can grow.
constexpr uint32_t kFirstVersionSize = offsetof(idsp_options, source);  // mode, ceiling, colour

struct OptionsCase {
  const char* what;
  uint32_t size;
  uint32_t mode;
  int32_t ceiling;
  int32_t colour;
  uint8_t tail;  // the byte after the structure a larger size covers
  int32_t status;
};

const OptionsCase kOptionsCases[] = {
    {"this version", sizeof(idsp_options), 0, IDSP_ISA_AUTO, IDSP_COLOUR_DEFAULT, 0, IDSP_S_OK},
    {"deinterlacing, a standard model", sizeof(idsp_options), IDSP_MODE_DEINTERLACE, IDSP_ISA_SSE2,
     IDSP_COLOUR_BT709_LIMITED, 0, IDSP_S_OK},
    {"a later version asking nothing new", sizeof(idsp_options) + 4, 0, IDSP_ISA_AUTO, 0, 0,
     IDSP_S_OK},
    {"a later version asking more", sizeof(idsp_options) + 4, 0, IDSP_ISA_AUTO, 0, 1,
     IDSP_E_INVALIDARG},
    {"size 0", 0, 0, IDSP_ISA_AUTO, 0, 0, IDSP_E_INVALIDARG},
    {"the first version", kFirstVersionSize, IDSP_MODE_DEINTERLACE, IDSP_ISA_AUTO,
     IDSP_COLOUR_BT601_FULL, 0, IDSP_S_OK},
    {"shorter than the first version", kFirstVersionSize - 4, 0, IDSP_ISA_AUTO, 0, 0,
     IDSP_E_INVALIDARG},
    {"unknown mode", sizeof(idsp_options), 1, IDSP_ISA_AUTO, 0, 0, IDSP_E_INVALIDARG},
    {"unknown ceiling", sizeof(idsp_options), 0, 99, 0, 0, IDSP_E_INVALIDARG},
    {"unknown colour model", sizeof(idsp_options), 0, IDSP_ISA_AUTO, 7, 0, IDSP_E_INVALIDARG},
    {"negative colour model", sizeof(idsp_options), 0, IDSP_ISA_AUTO, -1, 0, IDSP_E_INVALIDARG},
};

TEST(ImageApiOptions, CreationChecksTheOptions) {
  for (const OptionsCase& test : kOptionsCases) {
    struct {
      idsp_options options;
      uint8_t later[8];
    } larger{};
    larger.options = idsp::Options().Mode(test.mode).IsaCeiling(test.ceiling).Colour(test.colour);
    larger.options.size = test.size;
    larger.later[0] = test.tail;
    idsp_converter* converter = reinterpret_cast<idsp_converter*>(&larger);
    EXPECT_EQ(idsp_create_with_options(IDSP_FORMAT_RGB32, &larger.options, &converter), test.status)
        << test.what;
    EXPECT_EQ(converter == nullptr, test.status != IDSP_S_OK) << test.what;
    idsp_destroy(converter);
  }
  const idsp_options options = idsp::Options();
  idsp_converter* converter = nullptr;
  EXPECT_EQ(idsp_create_with_options(IDSP_FORMAT_RGB32, nullptr, &converter), IDSP_E_POINTER);
  EXPECT_EQ(converter, nullptr);
  EXPECT_EQ(idsp_create_with_options(IDSP_FORMAT_RGB32, &options, nullptr), IDSP_E_POINTER);
  EXPECT_EQ(idsp_create_with_options(0x12345678, &options, &converter), IDSP_E_INVALIDARG);
  EXPECT_EQ(converter, nullptr);
}

// A host of the first version passes its 16 bytes alone: the library reads
// nothing past them (they end against an inaccessible page) and makes what
// their mode and ceiling ask for.
TEST(ImageApiOptions, AFirstVersionHostIsReadNoFurther) {
  idsp_options fields = idsp::Options()
                            .Mode(IDSP_MODE_DEINTERLACE)
                            .IsaCeiling(IDSP_ISA_SCALAR)
                            .Colour(IDSP_COLOUR_BT709_FULL);
  fields.size = kFirstVersionSize;
  const GuardedBuffer host(kFirstVersionSize);
  memcpy(host.data(), &fields, kFirstVersionSize);
  idsp_converter* made = nullptr;
  idsp_converter* expected = nullptr;
  ASSERT_EQ(idsp_create_with_options(IDSP_FORMAT_RGB24,
                                     reinterpret_cast<const idsp_options*>(host.data()), &made),
            IDSP_S_OK);
  ASSERT_EQ(idsp_create(IDSP_FORMAT_RGB24, IDSP_MODE_DEINTERLACE, IDSP_ISA_SCALAR, &expected),
            IDSP_S_OK);
  EXPECT_STREQ(idsp_class_name(made), idsp_class_name(expected));
  idsp_destroy(made);
  idsp_destroy(expected);
}

// The options reach the factory: the class is idsp_create's for the same
// request.
TEST(ImageApiOptions, TheOptionsMakeTheConverter) {
  for (int32_t ceiling : {IDSP_ISA_SCALAR, IDSP_ISA_SSE, IDSP_ISA_AUTO}) {
    const idsp_options options = idsp::Options()
                                     .Mode(IDSP_MODE_DEINTERLACE)
                                     .IsaCeiling(ceiling)
                                     .Colour(IDSP_COLOUR_BT601_LIMITED);
    idsp_converter* made = nullptr;
    idsp_converter* plain = nullptr;
    ASSERT_EQ(idsp_create_with_options(IDSP_FORMAT_RGB24, &options, &made), IDSP_S_OK);
    ASSERT_EQ(idsp_create(IDSP_FORMAT_RGB24, IDSP_MODE_DEINTERLACE, ceiling, &plain), IDSP_S_OK);
    EXPECT_STREQ(idsp_class_name(made), idsp_class_name(plain));
    EXPECT_EQ(idsp_class_id(made), idsp_class_id(plain));
    idsp_destroy(made);
    idsp_destroy(plain);
  }
}

}  // namespace
}  // namespace idsp_test
