// The adaptive converters (IDSP_MODE_ADAPTIVE) through the C interface: the
// fused walk writes exactly what the scalar kernel gives for the whole frame
// followed by the plain converter's idsp_process_image, for every format,
// ceiling and colour model, at odd and even sizes, in every plane layout,
// both field orders and fields, with and without neighbours; 4:2:2 and 4:4:4
// sources deinterlaced at their own siting, then cut down to what the output
// takes; the frame calls take a frame alone; the factory picks the kernel
// and the plain converter by the ceiling; argument errors write nothing.
#include "adaptive/adaptive_converter.h"

#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "adaptive/adaptive_rows.h"
#include "core/factory.h"
#include "core/factory_table.h"
#include "core/formats.h"
#include "core/instruction_sets.h"
#include "idsp/idsp.hpp"
#include "support/make_converter.h"
#include "support/plane_images.h"
#include "support/source_frames.h"

namespace idsp_test {
namespace {

// The codes the adaptive converters serve.
const uint32_t kAdaptiveFormats[] = {IDSP_FORMAT_I420,  IDSP_FORMAT_IYUV,  IDSP_FORMAT_YV12,
                                     IDSP_FORMAT_YUY2,  IDSP_FORMAT_RGB32, IDSP_FORMAT_RGB24,
                                     IDSP_FORMAT_RGB565, IDSP_FORMAT_RGB555};

idsp_converter* Create(uint32_t format, uint32_t mode, int32_t ceiling, int32_t colour) {
  const idsp_options options = idsp::Options().Mode(mode).IsaCeiling(ceiling).Colour(colour);
  idsp_converter* converter = nullptr;
  EXPECT_EQ(idsp_create_with_options(format, &options, &converter), IDSP_S_OK);
  return converter;
}

using Handle = std::unique_ptr<idsp_converter, void (*)(idsp_converter*)>;
Handle Own(idsp_converter* converter) { return Handle(converter, &idsp_destroy); }

// An adaptive converter and the plain converter of the same request.
struct Request {
  const idsp::FormatCode* code;
  int32_t ceiling;
  int32_t colour;
  std::string adaptiveClass;
  std::string plainClass;
};

void PrintTo(const Request& request, std::ostream* out) {
  *out << request.code->name << " " << request.adaptiveClass << " over " << request.plainClass
       << " colour " << request.colour;
}

// Every pair of adaptive and plain class each code gets on this machine,
// once; RGB in the default model and a standard one.
std::vector<Request> Requests() {
  std::vector<Request> requests;
  std::set<std::string> seen;
  for (const uint32_t format : kAdaptiveFormats) {
    const idsp::FormatCode* code = idsp::FindFormatCode(format);
    std::vector<int32_t> colours{IDSP_COLOUR_DEFAULT};
    if (idsp::IsRgb(code->output->layout)) colours.push_back(IDSP_COLOUR_BT709_LIMITED);
    for (const idsp::NamedCeiling& limit : idsp::LimitingCeilings()) {
      const int32_t ceiling = static_cast<int32_t>(limit.ceiling);
      for (const int32_t colour : colours) {
        const Handle adaptive = Own(Create(format, IDSP_MODE_ADAPTIVE, ceiling, colour));
        const Handle plain = Own(Create(format, 0, ceiling, colour));
        const Request request{code, ceiling, colour, idsp_class_name(adaptive.get()),
                              idsp_class_name(plain.get())};
        const std::string key = std::string(code->name) + request.adaptiveClass +
                                request.plainClass + std::to_string(colour);
        if (seen.insert(key).second) requests.push_back(request);
      }
    }
  }
  return requests;
}

std::string RequestName(const ::testing::TestParamInfo<Request>& info) {
  std::string name = std::string(info.param.code->name) + "_" + info.param.adaptiveClass + "_" +
                     info.param.plainClass +
                     (info.param.colour != IDSP_COLOUR_DEFAULT ? "_bt709" : "");
  for (char& c : name) c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

idsp::FieldPlanes PlanesOf(const idsp_const_image& image) {
  return {{image.data[0], image.pitch[0]},
          {image.data[1], image.pitch[1]},
          {image.data[2], image.pitch[2]}};
}

// The frame the scalar kernel deinterlaces from src, in one band, as a
// tight I420 image.
Image DeinterlacedByKernel(const idsp_field_source& src, int32_t width, int32_t height) {
  Image deinterlaced = DestinationImage(idsp::kIyuvOutput, width, height, kPitchLayouts[0]);
  const idsp::FieldPlanes previous = src.previous ? PlanesOf(*src.previous) : idsp::FieldPlanes{};
  const idsp::FieldPlanes current = PlanesOf(*src.current);
  const idsp::FieldPlanes next = src.next ? PlanesOf(*src.next) : idsp::FieldPlanes{};
  const idsp::FieldSource source{src.previous ? &previous : nullptr,
                                 &current,
                                 src.next ? &next : nullptr,
                                 width,
                                 height,
                                 src.field_order == IDSP_FIELD_ORDER_TOP_FIRST,
                                 src.field};
  const std::vector<Plane>& planes = deinterlaced.planes;
  const idsp::FieldBand band{{planes[0].origin(), planes[0].pitch()},
                             {planes[1].origin(), planes[1].pitch()},
                             {planes[2].origin(), planes[2].pitch()}};
  if (width > 0 && height > 0) idsp::DeinterlaceFieldBandScalar(source, 0, height, band);
  return deinterlaced;
}

class AdaptiveFields : public ::testing::TestWithParam<Request> {
 protected:
  void SetUp() override {
    const Request& request = GetParam();
    adaptive_ = Create(request.code->code, IDSP_MODE_ADAPTIVE, request.ceiling, request.colour);
    plain_ = Create(request.code->code, 0, request.ceiling, request.colour);
    ASSERT_NE(adaptive_, nullptr);
    ASSERT_NE(plain_, nullptr);
    ASSERT_EQ(request.adaptiveClass, idsp_class_name(adaptive_));
  }
  void TearDown() override {
    idsp_destroy(adaptive_);
    idsp_destroy(plain_);
  }
  const idsp::FormatDescriptor& output() const { return *GetParam().code->output; }

  // What the plain converter writes for the frame the kernel deinterlaces.
  std::vector<PlaneBytes> Expected(const idsp_field_source& src, int32_t width, int32_t height,
                                   const PitchLayout& layout, const idsp_params& params) const {
    const Image deinterlaced = DeinterlacedByKernel(src, width, height);
    const Image destination = DestinationImage(output(), width, height, layout);
    const idsp_image dst = destination.Writable();
    const idsp_const_image frame = deinterlaced.Readable();
    const idsp_params progressive{params.luma_offset, 0};
    EXPECT_EQ(idsp_process_image(plain_, &dst, &frame, width, height, &progressive), IDSP_S_OK);
    return destination.Lines();
  }

  idsp_converter* adaptive_ = nullptr;
  idsp_converter* plain_ = nullptr;
};

// Odd and even sizes, heights that end inside a band and past several, and
// widths around the 16-, 32- and 64-pixel blocks.
const std::pair<int32_t, int32_t> kSizes[] = {{1, 1},   {2, 2},   {3, 5},   {17, 9},
                                              {15, 18}, {16, 17}, {31, 8},  {33, 24},
                                              {63, 3},  {64, 19}, {65, 10}, {130, 7}};

// Which neighbours a case has.
enum Neighbours { kBoth, kNoPrevious, kNoNext, kNone };

// Each size in each layout, every field order, field and set of neighbours,
// brightness across both saturation points; over two fills, so that a byte
// left unwritten shows, with the bytes between the lines untouched. An
// interlaced flag in params changes nothing.
TEST_P(AdaptiveFields, EqualTheKernelThenThePlainConverter) {
  const int32_t offsets[] = {0, -40, 300};
  for (const auto& size : kSizes) {
    const int32_t width = size.first, height = size.second;
    for (const PitchLayout& layout : kPitchLayouts) {
      const uint32_t seed = 131 * width + height;
      const Image previous = SourceImage(width, height, layout, seed);
      const Image current = SourceImage(width, height, layout, seed + 1);
      const Image next = SourceImage(width, height, layout, seed + 2);
      const idsp_const_image previousImage = previous.Readable();
      const idsp_const_image currentImage = current.Readable();
      const idsp_const_image nextImage = next.Readable();
      for (int32_t variant = 0; variant < 16; ++variant) {
        const Neighbours neighbours = static_cast<Neighbours>(variant >> 2);
        const bool withPrevious = neighbours == kBoth || neighbours == kNoNext;
        const bool withNext = neighbours == kBoth || neighbours == kNoPrevious;
        const idsp_field_source src{withPrevious ? &previousImage : nullptr, &currentImage,
                                    withNext ? &nextImage : nullptr, variant & 1,
                                    (variant >> 1) & 1};
        const idsp_params params{offsets[variant % 3], variant % 5 == 0};
        const std::string where = std::to_string(width) + "x" + std::to_string(height) + " " +
                                  layout.name + " order " + std::to_string(src.field_order) +
                                  " field " + std::to_string(src.field) + " neighbours " +
                                  std::to_string(neighbours) + " offset " +
                                  std::to_string(params.luma_offset);
        const std::vector<PlaneBytes> expected = Expected(src, width, height, layout, params);
        const uint8_t fill = (variant & 1) != 0 ? 0xFF : 0x00;
        Image destination = DestinationImage(output(), width, height, layout);
        for (Plane& plane : destination.planes) plane.Fill(fill);
        const idsp_image dst = destination.Writable();
        ASSERT_EQ(idsp_process_fields(adaptive_, &dst, &src, width, height, &params), IDSP_S_OK)
            << where;
        ASSERT_EQ(destination.planes.size(), expected.size());
        for (size_t plane = 0; plane < expected.size(); ++plane) {
          ASSERT_EQ(destination.planes[plane].Lines(), expected[plane])
              << where << " plane " << plane;
          ASSERT_TRUE(destination.planes[plane].PaddingHolds(fill)) << where << " plane " << plane;
        }
      }
    }
  }
}

// Planar frames whose output goes past the cache, in planes whose rows start
// on cache lines (the kernels may stream them) and in planes whose rows do
// not: the same bytes, nothing outside the rows written. Widths that end
// on whole blocks and an odd one, whose rows end on overlapping blocks.
TEST_P(AdaptiveFields, PlanarFramesPastTheCacheComeOutTheSame) {
  if (!idsp::IsPlanar(output().layout)) GTEST_SKIP() << "planar output only";
  constexpr uint8_t kCanary = 0x5A;
  for (const auto& size : {std::make_pair(3840, 1474), std::make_pair(3833, 1475)}) {
    const int32_t width = size.first, height = size.second;
    const PitchLayout& layout = kPitchLayouts[1];
    const Image previous = SourceImage(width, height, layout, 3);
    const Image current = SourceImage(width, height, layout, 4);
    const Image next = SourceImage(width, height, layout, 5);
    const idsp_const_image previousImage = previous.Readable();
    const idsp_const_image currentImage = current.Readable();
    const idsp_const_image nextImage = next.Readable();
    const idsp_field_source src{&previousImage, &currentImage, &nextImage,
                                IDSP_FIELD_ORDER_TOP_FIRST, 1};
    const idsp_params params{-30, 0};
    const std::vector<PlaneBytes> expected = Expected(src, width, height, layout, params);
    for (const int32_t skew : {0, 1}) {
      // Each plane in a buffer of its own, its rows 64-byte aligned (or one
      // byte past that), the padding holding a canary.
      idsp_image dst{};
      std::vector<std::vector<uint8_t>> buffers;
      std::vector<int32_t> rowBytes;
      for (int32_t plane = 0; plane < 3; ++plane) {
        const int32_t samples = plane == 0 ? width : (width + 1) / 2;
        const int32_t rows = plane == 0 ? height : (height + 1) / 2;
        const int32_t pitch = ((samples + 63) & ~63) + 65 * skew;
        buffers.emplace_back(static_cast<size_t>(pitch) * rows + 128, kCanary);
        const uintptr_t address = reinterpret_cast<uintptr_t>(buffers.back().data());
        dst.data[plane] = buffers.back().data() + (-address & 63) + skew;
        dst.pitch[plane] = pitch;
        rowBytes.push_back(samples);
      }
      ASSERT_EQ(idsp_process_fields(adaptive_, &dst, &src, width, height, &params), IDSP_S_OK);
      for (int32_t plane = 0; plane < 3; ++plane) {
        const int32_t rows = static_cast<int32_t>(expected[plane].size()) / rowBytes[plane];
        PlaneBytes lines;
        for (int32_t row = 0; row < rows; ++row) {
          const uint8_t* line = dst.data[plane] + static_cast<ptrdiff_t>(row) * dst.pitch[plane];
          lines.insert(lines.end(), line, line + rowBytes[plane]);
        }
        const std::vector<uint8_t>& buffer = buffers[plane];
        size_t outside = 0;
        for (size_t i = 0; i < buffer.size(); ++i) {
          const ptrdiff_t at = buffer.data() + i - dst.data[plane];
          const bool inRow = at >= 0 && at < static_cast<ptrdiff_t>(rows) * dst.pitch[plane] &&
                             at % dst.pitch[plane] < rowBytes[plane];
          if (!inRow && buffer[i] != kCanary) ++outside;
        }
        EXPECT_EQ(outside, 0u) << width << "x" << height << " plane " << plane << " skew " << skew
                               << ": bytes outside the rows written";
        EXPECT_TRUE(lines == expected[plane])
            << width << "x" << height << " plane " << plane << " skew " << skew;
      }
    }
  }
}

// idsp_process_image takes its source as a frame alone, top field first, at
// its first field's time.
TEST_P(AdaptiveFields, TheImageCallIsALoneFrame) {
  for (const auto& size : {std::make_pair(3, 5), std::make_pair(33, 18)}) {
    const int32_t width = size.first, height = size.second;
    const PitchLayout& layout = kPitchLayouts[3];
    const Image current = SourceImage(width, height, layout, 77);
    const idsp_const_image src = current.Readable();
    const idsp_field_source alone{nullptr, &src, nullptr, IDSP_FIELD_ORDER_TOP_FIRST, 0};
    const idsp_params params{25, 1};
    Image destination = DestinationImage(output(), width, height, layout);
    const idsp_image dst = destination.Writable();
    ASSERT_EQ(idsp_process_image(adaptive_, &dst, &src, width, height, &params), IDSP_S_OK);
    EXPECT_EQ(destination.Lines(), Expected(alone, width, height, layout, params))
        << width << "x" << height;
  }
}

// idsp_process (CIdsp's frame contract): the plain converter's idsp_process
// on the frame the kernel deinterlaces from the frame alone, in its layout
// and leaving what it leaves at odd sizes.
TEST_P(AdaptiveFields, TheFrameCallIsALoneFrameInTheFrameContract) {
  const bool planar = idsp::IsPlanar(output().layout);
  const int32_t pixelBytes = planar ? 1 : idsp::PackedBytesPerPixel(output());
  for (const auto& size : {std::make_pair(1, 1), std::make_pair(3, 5), std::make_pair(17, 9),
                           std::make_pair(34, 18)}) {
    const int32_t width = size.first, height = size.second;
    const int32_t srcStride = 2 * ((width + 1) / 2) + 6;
    const int32_t dstStride = width + 3 + (width & 1);
    const Plane y(width, height, srcStride);
    const Plane u((width + 1) / 2, (height + 1) / 2, srcStride >> 1);
    const Plane v((width + 1) / 2, (height + 1) / 2, srcStride >> 1);
    for (const Plane* plane : {&y, &u, &v}) {
      for (size_t i = 0; i < plane->buffer().size(); ++i) {
        plane->buffer().data()[i] = static_cast<uint8_t>(i * 37 + plane->rows() * 11 + width);
      }
    }
    const idsp_const_image src{{y.origin(), u.origin(), v.origin()},
                               {srcStride, srcStride >> 1, srcStride >> 1}};
    const idsp_field_source alone{nullptr, &src, nullptr, IDSP_FIELD_ORDER_TOP_FIRST, 0};
    // The deinterlaced frame in the frame contract's layout.
    const Image deinterlaced = DeinterlacedByKernel(alone, width, height);
    const Plane dy(width, height, srcStride);
    const Plane du((width + 1) / 2, (height + 1) / 2, srcStride >> 1);
    const Plane dv((width + 1) / 2, (height + 1) / 2, srcStride >> 1);
    const Plane* contract[] = {&dy, &du, &dv};
    for (int32_t plane = 0; plane < 3; ++plane) {
      const Plane& from = deinterlaced.planes[plane];
      for (int32_t line = 0; line < from.rows(); ++line) {
        memcpy(contract[plane]->Line(line), from.Line(line), from.rowBytes());
      }
    }
    const size_t bytes = static_cast<size_t>(dstStride) * pixelBytes * height * 2;
    std::vector<uint8_t> fused(bytes, 0x77), expected(bytes, 0x77);
    const idsp_params params{-20, 1};
    const idsp_params progressive{-20, 0};
    ASSERT_EQ(idsp_process(adaptive_, fused.data(), dstStride, y.origin(), u.origin(), v.origin(),
                           srcStride, width, height, &params),
              IDSP_S_OK);
    ASSERT_EQ(idsp_process(plain_, expected.data(), dstStride, dy.origin(), du.origin(),
                           dv.origin(), srcStride, width, height, &progressive),
              IDSP_S_OK);
    EXPECT_EQ(fused, expected) << width << "x" << height;
  }
}

// One converter serves several threads at once.
TEST_P(AdaptiveFields, ServesSeveralThreadsAtOnce) {
  const int32_t width = 67, height = 41;
  const PitchLayout& layout = kPitchLayouts[1];
  const Image current = SourceImage(width, height, layout, 5);
  const Image next = SourceImage(width, height, layout, 6);
  const idsp_const_image currentImage = current.Readable(), nextImage = next.Readable();
  const idsp_field_source src{nullptr, &currentImage, &nextImage, IDSP_FIELD_ORDER_BOTTOM_FIRST, 1};
  const idsp_params params{7, 0};
  const std::vector<PlaneBytes> expected = Expected(src, width, height, layout, params);
  constexpr int32_t kThreads = 4;
  std::vector<std::vector<PlaneBytes>> results(kThreads);
  std::vector<std::thread> threads;
  for (int32_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int32_t round = 0; round < 20; ++round) {
        const Image destination = DestinationImage(output(), width, height, layout);
        const idsp_image dst = destination.Writable();
        if (idsp_process_fields(adaptive_, &dst, &src, width, height, &params) != IDSP_S_OK) return;
        results[t] = destination.Lines();
        if (results[t] != expected) return;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int32_t t = 0; t < kThreads; ++t) EXPECT_EQ(results[t], expected) << "thread " << t;
}

// What an argument error breaks: the destination, the field source, or the
// size.
struct ArgumentError {
  const char* what;
  void (*spoil)(idsp_image* dst, idsp_field_source* src, idsp_const_image* previous,
                idsp_const_image* current, idsp_const_image* next, int32_t* width);
  bool planarOnly;  // a packed output does not read the planes it spoils
};

const ArgumentError kArgumentErrors[] = {
    {"field order 2",
     [](idsp_image*, idsp_field_source* s, idsp_const_image*, idsp_const_image*, idsp_const_image*,
        int32_t*) { s->field_order = 2; },
     false},
    {"field order -1",
     [](idsp_image*, idsp_field_source* s, idsp_const_image*, idsp_const_image*, idsp_const_image*,
        int32_t*) { s->field_order = -1; },
     false},
    {"field 2",
     [](idsp_image*, idsp_field_source* s, idsp_const_image*, idsp_const_image*, idsp_const_image*,
        int32_t*) { s->field = 2; },
     false},
    {"field -1",
     [](idsp_image*, idsp_field_source* s, idsp_const_image*, idsp_const_image*, idsp_const_image*,
        int32_t*) { s->field = -1; },
     false},
    {"negative width",
     [](idsp_image*, idsp_field_source*, idsp_const_image*, idsp_const_image*, idsp_const_image*,
        int32_t* w) { *w = -1; },
     false},
    {"width beyond the limit",
     [](idsp_image*, idsp_field_source*, idsp_const_image*, idsp_const_image*, idsp_const_image*,
        int32_t* w) { *w = 65537; },
     false},
    {"null current U",
     [](idsp_image*, idsp_field_source*, idsp_const_image*, idsp_const_image* c, idsp_const_image*,
        int32_t*) { c->data[1] = nullptr; },
     false},
    {"short current luma pitch",
     [](idsp_image*, idsp_field_source*, idsp_const_image*, idsp_const_image* c, idsp_const_image*,
        int32_t* w) { c->pitch[0] = *w - 1; },
     false},
    {"null previous V",
     [](idsp_image*, idsp_field_source*, idsp_const_image* p, idsp_const_image*, idsp_const_image*,
        int32_t*) { p->data[2] = nullptr; },
     false},
    {"short upward previous U pitch",
     [](idsp_image*, idsp_field_source*, idsp_const_image* p, idsp_const_image*, idsp_const_image*,
        int32_t* w) { p->pitch[1] = 1 - (*w + 1) / 2; },
     false},
    {"null next luma",
     [](idsp_image*, idsp_field_source*, idsp_const_image*, idsp_const_image*, idsp_const_image* n,
        int32_t*) { n->data[0] = nullptr; },
     false},
    {"next plane spanning 2 GiB",
     [](idsp_image*, idsp_field_source*, idsp_const_image*, idsp_const_image*, idsp_const_image* n,
        int32_t*) { n->pitch[0] = 1 << 30; },
     false},
    {"null destination",
     [](idsp_image* d, idsp_field_source*, idsp_const_image*, idsp_const_image*, idsp_const_image*,
        int32_t*) { d->data[0] = nullptr; },
     false},
    {"short upward destination pitch",
     [](idsp_image* d, idsp_field_source*, idsp_const_image*, idsp_const_image*, idsp_const_image*,
        int32_t*) { d->pitch[0] = 1 - d->pitch[0]; },
     false},
    {"short third destination pitch",
     [](idsp_image* d, idsp_field_source*, idsp_const_image*, idsp_const_image*, idsp_const_image*,
        int32_t*) { d->pitch[2] -= 1; },
     true},
};

// Every argument error returns its status and writes nothing; the same
// arguments unspoilt convert.
TEST_P(AdaptiveFields, RejectsEveryArgumentErrorWritingNothing) {
  const int32_t width = 7, height = 5;
  const PitchLayout& layout = kPitchLayouts[0];
  const Image previous = SourceImage(width, height, layout, 1);
  const Image current = SourceImage(width, height, layout, 2);
  const Image next = SourceImage(width, height, layout, 3);
  const idsp_params params{0, 0};
  Image destination = DestinationImage(output(), width, height, layout);
  const auto untouched = [&destination] {
    for (const Plane& plane : destination.planes) {
      if (!plane.AllHold(0x5A)) return false;
    }
    return true;
  };
  for (const ArgumentError& error : kArgumentErrors) {
    if (error.planarOnly && output().planeCount == 1) continue;
    for (Plane& plane : destination.planes) plane.Fill(0x5A);
    idsp_image dst = destination.Writable();
    idsp_const_image previousImage = previous.Readable(), currentImage = current.Readable(),
                     nextImage = next.Readable();
    idsp_field_source src{&previousImage, &currentImage, &nextImage, IDSP_FIELD_ORDER_TOP_FIRST,
                          0};
    int32_t spoiltWidth = width;
    error.spoil(&dst, &src, &previousImage, &currentImage, &nextImage, &spoiltWidth);
    EXPECT_EQ(idsp_process_fields(adaptive_, &dst, &src, spoiltWidth, height, &params),
              IDSP_E_INVALIDARG)
        << error.what;
    EXPECT_TRUE(untouched()) << error.what;
  }
  for (Plane& plane : destination.planes) plane.Fill(0x5A);
  const idsp_image dst = destination.Writable();
  const idsp_const_image currentImage = current.Readable();
  const idsp_field_source src{nullptr, &currentImage, nullptr, IDSP_FIELD_ORDER_BOTTOM_FIRST, 1};
  const idsp_field_source noCurrent{nullptr, nullptr, nullptr, IDSP_FIELD_ORDER_TOP_FIRST, 0};
  EXPECT_EQ(idsp_process_fields(nullptr, &dst, &src, width, height, &params), IDSP_E_POINTER);
  EXPECT_EQ(idsp_process_fields(adaptive_, nullptr, &src, width, height, &params),
            IDSP_E_POINTER);
  EXPECT_EQ(idsp_process_fields(adaptive_, &dst, nullptr, width, height, &params),
            IDSP_E_POINTER);
  EXPECT_EQ(idsp_process_fields(adaptive_, &dst, &noCurrent, width, height, &params),
            IDSP_E_POINTER);
  EXPECT_EQ(idsp_process_fields(adaptive_, &dst, &src, width, height, nullptr), IDSP_E_POINTER);
  // The plain converter of the same request is of another mode.
  EXPECT_EQ(idsp_process_fields(plain_, &dst, &src, width, height, &params), IDSP_E_INVALIDARG);
  EXPECT_TRUE(untouched());
  EXPECT_EQ(idsp_process_fields(adaptive_, &dst, &src, width, height, &params), IDSP_S_OK);
  EXPECT_FALSE(untouched());
}

// A destination plane laid on a plane of one of the frames the call reads.
struct DestinationOnAFrame {
  const char* what;
  int32_t frame;             // 0 previous, 1 current, 2 next
  int32_t sourcePlane;       // Y, U, V
  int32_t destinationPlane;  // in the output's order
  bool planarOnly;
};

const DestinationOnAFrame kDestinationsOnFrames[] = {
    {"destination on the current luma (in place)", 1, 0, 0, false},
    {"destination on the previous luma", 0, 0, 0, false},
    {"destination on the next V", 2, 2, 0, false},
    {"third destination plane on the previous U", 0, 1, 2, true},
    {"second destination plane on the next luma", 2, 0, 1, true},
};

// The deinterlacer reads lines of every frame around each line it writes, so
// a destination over any of them, in place included, is refused with nothing
// written, sources and destination alike.
TEST_P(AdaptiveFields, RefusesADestinationOverAFrameItReads) {
  const int32_t width = 7, height = 5;
  const PitchLayout& layout = kPitchLayouts[1];  // pitches of 64: room for every output line
  for (const DestinationOnAFrame& overlap : kDestinationsOnFrames) {
    if (overlap.planarOnly && output().planeCount == 1) continue;
    const Image frames[3] = {SourceImage(width, height, layout, 1),
                             SourceImage(width, height, layout, 2),
                             SourceImage(width, height, layout, 3)};
    Image destination = DestinationImage(output(), width, height, layout);
    for (Plane& plane : destination.planes) plane.Fill(0x5A);
    const idsp_const_image previous = frames[0].Readable(), current = frames[1].Readable(),
                           next = frames[2].Readable();
    const Plane& under = frames[overlap.frame].planes[overlap.sourcePlane];
    idsp_image dst = destination.Writable();
    dst.data[overlap.destinationPlane] = under.Line(0);
    dst.pitch[overlap.destinationPlane] = under.pitch();
    const std::vector<PlaneBytes> before[3] = {frames[0].Lines(), frames[1].Lines(),
                                               frames[2].Lines()};
    const idsp_field_source src{&previous, &current, &next, IDSP_FIELD_ORDER_TOP_FIRST, 0};
    const idsp_params params{0, 0};
    EXPECT_EQ(idsp_process_fields(adaptive_, &dst, &src, width, height, &params),
              IDSP_E_INVALIDARG)
        << overlap.what;
    if (overlap.frame == 1) {
      const idsp_const_image lone = frames[1].Readable();
      EXPECT_EQ(idsp_process_image(adaptive_, &dst, &lone, width, height, &params),
                IDSP_E_INVALIDARG)
          << overlap.what;
    }
    for (int32_t frame = 0; frame < 3; ++frame) {
      EXPECT_EQ(frames[frame].Lines(), before[frame]) << overlap.what << " frame " << frame;
    }
    for (size_t plane = 0; plane < destination.planes.size(); ++plane) {
      if (static_cast<int32_t>(plane) == overlap.destinationPlane) continue;
      EXPECT_TRUE(destination.planes[plane].AllHold(0x5A)) << overlap.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryClass, AdaptiveFields, ::testing::ValuesIn(Requests()), RequestName);

// The sources of chroma finer than 4:2:0: planar 4:2:2 and 4:4:4, and packed
// 4:2:2 lines (loaded into 4:2:2 rows).
const idsp::SourceDescriptor* const kFinerSources[] = {&idsp::kI422Source, &idsp::kI444Source,
                                                       &idsp::kUyvySource};

// The frame the scalar kernel deinterlaces, in one band, from frames of
// samples at their own siting.
PlanarSamples DeinterlacedSamples(const PlanarSamples* previous, const PlanarSamples& current,
                                  const PlanarSamples* next, bool topFieldFirst, int32_t field) {
  const int32_t width = current.width, height = current.height;
  const auto planesOf = [](const PlanarSamples& samples) {
    const ptrdiff_t columns = samples.ChromaColumns();
    return idsp::FieldPlanes{{samples.y.data(), samples.width},
                             {samples.u.data(), columns},
                             {samples.v.data(), columns}};
  };
  const idsp::FieldPlanes before = previous ? planesOf(*previous) : idsp::FieldPlanes{};
  const idsp::FieldPlanes now = planesOf(current);
  const idsp::FieldPlanes after = next ? planesOf(*next) : idsp::FieldPlanes{};
  const idsp::FieldSource source{previous ? &before : nullptr,
                                 &now,
                                 next ? &after : nullptr,
                                 width,
                                 height,
                                 topFieldFirst,
                                 field,
                                 current.siting};
  PlanarSamples out = current;
  const ptrdiff_t columns = out.ChromaColumns();
  const idsp::FieldBand band{
      {out.y.data(), width}, {out.u.data(), columns}, {out.v.data(), columns}};
  if (width > 0 && height > 0) idsp::DeinterlaceFieldBandScalar(source, 0, height, band);
  return out;
}

// The frames and the field choice of one case, as samples and as the
// images a host passes.
struct FieldCase {
  PlanarSamples previous, current, next;
  Image previousImage, currentImage, nextImage;
  bool withPrevious, withNext, topFieldFirst;
  int32_t field;
  idsp_const_image previousFrame, currentFrame, nextFrame;

  FieldCase(const idsp::SourceDescriptor& source, PlanarSamples before, PlanarSamples now,
            PlanarSamples after, const PitchLayout& layout, int32_t variant, uint32_t seed)
      : previous(std::move(before)),
        current(std::move(now)),
        next(std::move(after)),
        previousImage(SourceImageOf(source, previous, layout, seed)),
        currentImage(SourceImageOf(source, current, layout, seed + 1)),
        nextImage(SourceImageOf(source, next, layout, seed + 2)),
        withPrevious((variant & 4) == 0),
        withNext((variant & 8) == 0 || (variant & 4) == 0),
        topFieldFirst((variant & 1) != 0),
        field((variant >> 1) & 1),
        previousFrame(previousImage.Readable()),
        currentFrame(currentImage.Readable()),
        nextFrame(nextImage.Readable()) {}

  idsp_field_source Source() const {
    return {withPrevious ? &previousFrame : nullptr, &currentFrame, withNext ? &nextFrame : nullptr,
            topFieldFirst ? IDSP_FIELD_ORDER_TOP_FIRST : IDSP_FIELD_ORDER_BOTTOM_FIRST, field};
  }
  PlanarSamples Deinterlaced() const {
    return DeinterlacedSamples(withPrevious ? &previous : nullptr, current,
                               withNext ? &next : nullptr, topFieldFirst, field);
  }
  std::string Describe() const {
    return std::to_string(current.width) + "x" + std::to_string(current.height) +
           (withPrevious ? "" : " no previous") + (withNext ? "" : " no next") +
           (topFieldFirst ? " top first" : " bottom first") + " field " + std::to_string(field);
  }
};

// What idsp_process_fields of converter writes into guarded destination
// planes of layout filled with fill.
ConvertedImage ConvertFieldsWith(idsp_converter* converter, const idsp::FormatDescriptor& output,
                                 const idsp_field_source& src, int32_t width, int32_t height,
                                 const idsp_params& params, const PitchLayout& layout,
                                 uint8_t fill) {
  Image destination = DestinationImage(output, width, height, layout);
  for (Plane& plane : destination.planes) plane.Fill(fill);
  const idsp_image dst = destination.Writable();
  ConvertedImage result{idsp_process_fields(converter, &dst, &src, width, height, &params),
                        destination.Lines(), true};
  for (const Plane& plane : destination.planes) result.paddingHeld &= plane.PaddingHolds(fill);
  return result;
}

class AdaptiveFinerSources : public AdaptiveFields {
 protected:
  idsp_options OptionsOf(uint32_t mode, const idsp::SourceDescriptor& source) const {
    const Request& request = GetParam();
    return idsp::Options()
        .Mode(mode)
        .IsaCeiling(request.ceiling)
        .Colour(request.colour)
        .Source(source.code);
  }
  // The adaptive converter of the request for source, null where it is
  // refused.
  Handle AdaptiveOf(const idsp::SourceDescriptor& source) const {
    const idsp_options options = OptionsOf(IDSP_MODE_ADAPTIVE, source);
    idsp_converter* converter = nullptr;
    idsp_create_with_options(GetParam().code->code, &options, &converter);
    return Own(converter);
  }
  // Runs check on cases of every size, layout and neighbour set (the fields
  // and field orders taken in turn), brightness across both saturation
  // points, of source's adaptive converter where it is made
  // (AreTakenWhereTheOutputTakesThem says where).
  template <class Check>
  void ForEachCase(const idsp::SourceDescriptor& source, Check check) const {
    const Handle adaptive = AdaptiveOf(source);
    if (adaptive == nullptr) return;
    const int32_t offsets[] = {0, -40, 300};
    uint32_t seed = 1;
    for (const auto& [width, height] : kSizes) {
      for (const PitchLayout& layout : kPitchLayouts) {
        for (int32_t neighbours = 0; neighbours < 4; ++neighbours) {
          const int32_t variant = 4 * neighbours + static_cast<int32_t>(seed % 4);
          const FieldCase fields(source, RandomSamples(width, height, source.siting, seed),
                                 RandomSamples(width, height, source.siting, seed + 1),
                                 RandomSamples(width, height, source.siting, seed + 2), layout,
                                 variant, seed);
          const idsp_params params{offsets[seed % 3], static_cast<int32_t>(seed % 2)};
          seed += 3;
          const uint8_t fill = (seed & 1) != 0 ? 0xFF : 0x00;
          const ConvertedImage got = ConvertFieldsWith(adaptive.get(), output(), fields.Source(),
                                                       width, height, params, layout, fill);
          SCOPED_TRACE(std::string(source.name) + " " + fields.Describe() + " " + layout.name +
                       " offset " + std::to_string(params.luma_offset));
          ASSERT_EQ(got.status, IDSP_S_OK);
          EXPECT_TRUE(got.paddingHeld);
          check(fields, params, layout, got);
          if (::testing::Test::HasFatalFailure()) return;
        }
      }
    }
  }
};

// A 4:2:2 or 4:4:4 source is taken for planar output, and for the other
// outputs exactly where their plain converter takes it.
TEST_P(AdaptiveFinerSources, AreTakenWhereTheOutputTakesThem) {
  for (const idsp::SourceDescriptor* source : kFinerSources) {
    const idsp_options plainOptions = OptionsOf(0, *source);
    idsp_converter* plain = nullptr;
    const bool plainTakes =
        idsp_create_with_options(GetParam().code->code, &plainOptions, &plain) == IDSP_S_OK;
    idsp_destroy(plain);
    EXPECT_EQ(AdaptiveOf(*source) != nullptr, idsp::IsPlanar(output().layout) || plainTakes)
        << source->name;
  }
}

// The kernel deinterlaces at the source's siting, and the plain converter of
// that siting converts the deinterlaced frame as a progressive one.
TEST_P(AdaptiveFinerSources, EqualTheKernelAtTheirSitingThenThePlainConverter) {
  for (const idsp::SourceDescriptor* source : kFinerSources) {
    const idsp_options plainOptions = OptionsOf(0, PlanarSourceOf(source->siting));
    ForEachCase(*source, [&](const FieldCase& fields, const idsp_params& params,
                             const PitchLayout& layout, const ConvertedImage& got) {
      const PlanarSamples deinterlaced = fields.Deinterlaced();
      const Image frame = SourceImageOf(PlanarSourceOf(source->siting), deinterlaced, layout, 9);
      const ConvertedImage want = ConvertThroughImageApi(
          GetParam().code->code, plainOptions, frame.Readable(), deinterlaced.width,
          deinterlaced.height, {params.luma_offset, 0}, layout, 0);
      ASSERT_EQ(want.status, IDSP_S_OK);
      EXPECT_EQ(got.lines, want.lines);
    });
  }
}

// Planar output: the deinterlaced luma brightened, and the deinterlaced
// chroma cut to 4:2:0 rows by the rules, a row from lines 2r and 2r + 1 (a
// last line alone), 4:4:4 over each pixel pair too (a last column alone).
TEST_P(AdaptiveFinerSources, PlanarOutputIsTheDeinterlacedFrameCutByTheRules) {
  if (!idsp::IsPlanar(output().layout)) GTEST_SKIP() << "planar output only";
  const bool vFirst = output().layout == idsp::PixelLayout::kPlanarYvu;
  for (const idsp::SourceDescriptor* source : kFinerSources) {
    ForEachCase(*source, [&](const FieldCase& fields, const idsp_params& params, const PitchLayout&,
                             const ConvertedImage& got) {
      const PlanarSamples cut = ResampledTo420(fields.Deinterlaced(), false);
      PlaneBytes luma = cut.y;
      for (uint8_t& sample : luma) {
        sample = static_cast<uint8_t>(std::min(std::max(sample + params.luma_offset, 0), 255));
      }
      ASSERT_EQ(got.lines.size(), 3u);
      EXPECT_EQ(got.lines[0], luma);
      EXPECT_EQ(got.lines[vFirst ? 2 : 1], cut.u);
      EXPECT_EQ(got.lines[vFirst ? 1 : 2], cut.v);
    });
  }
}

// YUY2 output of 4:4:4: the deinterlaced chroma averaged pixel pair by
// pixel pair, (a + b + 1) >> 1 (a last column alone), then packed as the
// plain converter packs a 4:2:2 frame.
TEST_P(AdaptiveFinerSources, Yuy2OutputOf444IsTheDeinterlacedChromaAveragedByPairs) {
  if (output().layout != idsp::PixelLayout::kYuy2) GTEST_SKIP() << "YUY2 output only";
  const idsp_options pairsOptions = OptionsOf(0, idsp::kI422Source);
  ForEachCase(idsp::kI444Source, [&](const FieldCase& fields, const idsp_params& params,
                                     const PitchLayout& layout, const ConvertedImage& got) {
    const PlanarSamples pairs = ResampledTo422(fields.Deinterlaced());
    const Image frame = SourceImageOf(idsp::kI422Source, pairs, layout, 5);
    const ConvertedImage want =
        ConvertThroughImageApi(GetParam().code->code, pairsOptions, frame.Readable(), pairs.width,
                               pairs.height, {params.luma_offset, 0}, layout, 0);
    ASSERT_EQ(want.status, IDSP_S_OK);
    EXPECT_EQ(got.lines, want.lines);
  });
}

// A still picture, its neighbours the same picture (at a stream's ends
// too), comes out as the plain converter makes the picture itself, at
// every siting.
TEST_P(AdaptiveFinerSources, AStillPictureComesOutAsItIs) {
  for (const idsp::ChromaSiting siting :
       {idsp::ChromaSiting::k420, idsp::ChromaSiting::k422, idsp::ChromaSiting::k444}) {
    const idsp::SourceDescriptor& source = PlanarSourceOf(siting);
    const Handle adaptive = AdaptiveOf(source);
    if (adaptive == nullptr) continue;
    const idsp_options plainOptions = OptionsOf(0, source);
    for (const auto& [width, height] : kSizes) {
      const PitchLayout& layout = kPitchLayouts[(width + height) % 5];
      const PlanarSamples still = RandomSamples(width, height, siting, 40 + width);
      for (const int32_t variant : {1, 6, 10}) {  // both neighbours, no previous, no next
        const FieldCase fields(source, still, still, still, layout, variant, 7);
        const idsp_params params{-25, 1};
        SCOPED_TRACE(std::string(source.name) + " " + fields.Describe());
        const ConvertedImage got = ConvertFieldsWith(adaptive.get(), output(), fields.Source(),
                                                     width, height, params, layout, 0x33);
        const ConvertedImage want = ConvertThroughImageApi(
            GetParam().code->code, plainOptions, fields.currentImage.Readable(), width, height,
            {params.luma_offset, 0}, layout, 0x33);
        ASSERT_EQ(got.status, IDSP_S_OK);
        ASSERT_EQ(want.status, IDSP_S_OK);
        EXPECT_EQ(got.lines, want.lines);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryClass, AdaptiveFinerSources, ::testing::ValuesIn(Requests()),
                         RequestName);

// A size of 0 converts, and writes nothing.
TEST(AdaptiveFrames, AnEmptyFrameWritesNothing) {
  const Handle converter = Own(Create(IDSP_FORMAT_RGB32, IDSP_MODE_ADAPTIVE, IDSP_ISA_AUTO, 0));
  uint8_t out[16];
  memset(out, 0x33, sizeof out);
  const uint8_t sample = 9;
  const idsp_const_image src{{&sample, &sample, &sample}, {1, 1, 1}};
  const idsp_field_source fields{&src, &src, &src, IDSP_FIELD_ORDER_TOP_FIRST, 0};
  const idsp_image dst{{out, nullptr, nullptr}, {16, 0, 0}};
  const idsp_params params{0, 0};
  EXPECT_EQ(idsp_process_fields(converter.get(), &dst, &fields, 0, 3, &params), IDSP_S_OK);
  EXPECT_EQ(idsp_process_fields(converter.get(), &dst, &fields, 4, 0, &params), IDSP_S_OK);
  for (const uint8_t byte : out) EXPECT_EQ(byte, 0x33);
}

// The ceiling picks the kernel (AVX2, SSE2 up to SSSE3, scalar below) and,
// from the same rows, the plain converter inside, made for the colour model.
TEST(AdaptiveFactory, EveryCeilingPicksTheKernelAndThePlainConverter) {
  using idsp::IsaCeiling;
  struct Pick {
    uint32_t format;
    IsaCeiling ceiling;
    const char* adaptiveClass;
    const char* plainClass;
  };
  const Pick picks[] = {
      {idsp::kFormatRgb24, IsaCeiling::kAuto, "CRgb24AdaptiveConverterAvx2", "CRgb24ConverterAvx2"},
      {idsp::kFormatRgb24, IsaCeiling::kAvx2, "CRgb24AdaptiveConverterAvx2", "CRgb24ConverterAvx2"},
      {idsp::kFormatRgb24, IsaCeiling::kSsse3, "CRgb24AdaptiveConverterSse2",
       "CRgb24ConverterSsse3"},
      {idsp::kFormatRgb24, IsaCeiling::kSse2, "CRgb24AdaptiveConverterSse2", "CRgb24ConverterSse2"},
      {idsp::kFormatRgb24, IsaCeiling::kSse, "CRgb24AdaptiveConverter", "CRgb24ConverterMmx"},
      {idsp::kFormatRgb24, IsaCeiling::kMmx, "CRgb24AdaptiveConverter", "CRgb24ConverterMmx"},
      {idsp::kFormatRgb24, IsaCeiling::kScalar, "CRgb24AdaptiveConverter", "CRgbConverter"},
      {idsp::kFormatRgb32, IsaCeiling::kSsse3, "CRgb32AdaptiveConverterSse2",
       "CRgb32ConverterSse2"},
      {idsp::kFormatRgb32, IsaCeiling::kScalar, "CRgb32AdaptiveConverter", "CRgbConverter"},
      {idsp::kFormatRgb565, IsaCeiling::kAvx2, "CRgb565AdaptiveConverterAvx2",
       "CRgb565ConverterAvx2"},
      {idsp::kFormatRgb555, IsaCeiling::kMmx, "CRgb555AdaptiveConverter", "CRgb555ConverterMmx"},
      {idsp::kFormatI420, IsaCeiling::kAvx2, "CIyuvAdaptiveConverterAvx2", "CIyuvConverterAvx2"},
      {idsp::kFormatIyuv, IsaCeiling::kSse2, "CIyuvAdaptiveConverterSse2", "CIyuvConverterSse2"},
      {idsp::kFormatYv12, IsaCeiling::kSse, "CYv12AdaptiveConverter", "CYv12ConverterMmx"},
      {idsp::kFormatYv12, IsaCeiling::kScalar, "CYv12AdaptiveConverter", "CYv12Converter"},
      {idsp::kFormatYuy2, IsaCeiling::kAuto, "CYuy2AdaptiveConverterAvx2", "CYuy2ConverterAvx2"},
      {idsp::kFormatYuy2, IsaCeiling::kSse2, "CYuy2AdaptiveConverterSse2", "CYuy2ConverterSse2"},
      {idsp::kFormatYuy2, IsaCeiling::kMmx, "CYuy2AdaptiveConverter", "CYuy2ConverterMmx"},
  };
  const idsp::CpuInfo cpu = CpuWith(kAvx2);
  for (const Pick& pick : picks) {
    SCOPED_TRACE(std::string(pick.adaptiveClass) + " at ceiling " +
                 std::to_string(static_cast<int32_t>(pick.ceiling)));
    for (const idsp::ColourModel model :
         {idsp::ColourModel::kDefault, idsp::ColourModel::kBt2020Full}) {
      CIdsp* instance = nullptr;
      ASSERT_EQ(idsp::CreateConverterOfKind(pick.format, idsp::ConverterKind::kAdaptive, cpu,
                                            pick.ceiling, model, &instance),
                0);
      const std::unique_ptr<CIdsp> made(instance);
      EXPECT_EQ(ClassNameOf(*made), pick.adaptiveClass);
      const auto* adaptive = dynamic_cast<const idsp::AdaptiveConverter*>(made.get());
      ASSERT_NE(adaptive, nullptr);
      const idsp::ImageConverter& plain = adaptive->Plain();
      EXPECT_EQ(ClassNameOf(*plain.converter), pick.plainClass);
      EXPECT_EQ(plain.kind, idsp::ConverterKind::kPlain);
      EXPECT_EQ(plain.output, idsp::FindFormatCode(pick.format)->output);
      EXPECT_EQ(plain.converter->Colour(), idsp::CoefficientsOf(model));
    }
  }
}

// Allocations succeed until the budget is spent.
int allocationsLeft = 0;
void* BudgetedAllocator(size_t size) {
  return allocationsLeft-- > 0 ? ::operator new(size, std::nothrow) : nullptr;
}

// An adaptive converter is two allocations, its plain converter's first:
// either failing is E_OUTOFMEMORY with nothing made (and nothing left
// allocated, which the sanitizer build checks).
TEST(AdaptiveFactory, AFailedAllocationOfEitherPartIsOutOfMemory) {
  const idsp::CpuInfo cpu = CpuWith(kAvx2);
  for (const int budget : {0, 1, 2}) {
    allocationsLeft = budget;
    CIdsp* instance = nullptr;
    const int32_t status =
        idsp::CreateConverterOfKind(idsp::kFormatRgb32, idsp::ConverterKind::kAdaptive, cpu,
                                    idsp::IsaCeiling::kAuto, idsp::ColourModel::kDefault,
                                    &instance, &BudgetedAllocator);
    const std::unique_ptr<CIdsp> made(instance);
    EXPECT_EQ(status, budget < 2 ? E_OUTOFMEMORY : 0) << budget;
    EXPECT_EQ(instance == nullptr, budget < 2) << budget;
  }
}

// The image API's options ask for the adaptive converters of the codes that
// have them; CIdsp and idsp_create keep taking the mode as plain.
TEST(AdaptiveFactory, OnlyTheOptionsAskForTheAdaptiveMode) {
  for (const idsp::FormatCode& code : idsp::kFormatCodes) {
    const idsp_options options = idsp::Options().Mode(IDSP_MODE_ADAPTIVE);
    idsp_converter* converter = nullptr;
    const int32_t status = idsp_create_with_options(code.code, &options, &converter);
    const Handle made = Own(converter);
    if (code.separatesFieldsOf != 0) {
      EXPECT_EQ(status, IDSP_E_INVALIDARG) << code.name;
      EXPECT_EQ(converter, nullptr) << code.name;
    } else {
      EXPECT_EQ(status, IDSP_S_OK) << code.name;
      EXPECT_NE(std::string(idsp_class_name(converter)).find("Adaptive"), std::string::npos)
          << code.name;
    }
    idsp_converter* byMode = nullptr;
    idsp_converter* plain = nullptr;
    ASSERT_EQ(idsp_create(code.code, IDSP_MODE_ADAPTIVE, IDSP_ISA_AUTO, &byMode), IDSP_S_OK);
    ASSERT_EQ(idsp_create(code.code, 0, IDSP_ISA_AUTO, &plain), IDSP_S_OK);
    EXPECT_STREQ(idsp_class_name(byMode), idsp_class_name(plain)) << code.name;
    idsp_destroy(byMode);
    idsp_destroy(plain);
    CIdsp* instance = nullptr;
    ASSERT_EQ(CIdsp::CreateInstance(code.code, IDSP_MODE_ADAPTIVE, &instance), 0);
    const std::unique_ptr<CIdsp> created(instance);
    EXPECT_EQ(ClassNameOf(*created).find("Adaptive"), std::string::npos) << code.name;
  }
}

// The class ID of a row's class, constructed directly.
uint32_t ClassIdOf(const idsp::FactoryRow& row) {
  const std::unique_ptr<CIdsp> made(row.converter.construct(::operator new(row.converter.size)));
  return made->GetClassID();
}

bool IsAdaptive(const idsp::FactoryRow& row) { return row.kind == idsp::ConverterKind::kAdaptive; }

// The factory treats the classes of the adaptive rows as adaptive
// converters (it hands them their plain converter): they are, and no other
// row's class is.
TEST(AdaptiveFactory, TheAdaptiveRowsAndOnlyThemMakeAdaptiveConverters) {
  for (const idsp::FactoryRow& row : idsp::FactoryRows()) {
    const std::unique_ptr<CIdsp> made(row.converter.construct(::operator new(row.converter.size)));
    EXPECT_EQ(dynamic_cast<idsp::AdaptiveConverter*>(made.get()) != nullptr, IsAdaptive(row))
        << row.converter.name;
  }
}

// The adaptive classes' IDs: one per output of the library's list, shared by
// its kernels, and none another class or a format code has.
TEST(AdaptiveFactory, ClassIdsCollideWithNoOtherClassOrCode) {
  std::set<uint32_t> others;
  for (const idsp::FactoryRow& row : idsp::FactoryRows()) {
    if (!IsAdaptive(row)) others.insert(ClassIdOf(row));
  }
  for (const idsp::FormatCode& code : idsp::kFormatCodes) others.insert(code.code);
  std::set<uint32_t> adaptiveIds;
  for (const idsp::FactoryRow& row : idsp::FactoryRows()) {
    if (!IsAdaptive(row)) continue;
    const uint32_t id = ClassIdOf(row);
    EXPECT_EQ(others.count(id), 0u) << row.converter.name << std::hex << " " << id;
    for (const idsp::FactoryRow& other : idsp::FactoryRows()) {
      if (!IsAdaptive(other)) continue;
      EXPECT_EQ(ClassIdOf(other) == id, other.output == row.output)
          << row.converter.name << " and " << other.converter.name;
    }
    adaptiveIds.insert(id);
  }
  EXPECT_EQ(adaptiveIds.size(), sizeof idsp::kOutputs / sizeof *idsp::kOutputs);
}

}  // namespace
}  // namespace idsp_test
