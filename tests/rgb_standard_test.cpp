// The standard colour models: every RGB class made for one gives the bytes of
// its scalar twin, and the twin is within 1 of the exact conversion for every
// (Y, U, V) triple, with a small mean error.
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "core/colour_model.h"
#include "core/instruction_sets.h"
#include "core/sources.h"
#include "idsp/idsp.hpp"
#include "support/conversion_check.h"
#include "support/factory_rows.h"

namespace idsp_test {
namespace {

using idsp::ColourModel;

// Each model with its matrix and range, written from the standards.
struct ModelCase {
  ColourModel model;
  double kr, kb;
  bool limited;
};

constexpr ModelCase kModels[] = {
    {ColourModel::kBt601Limited, 0.299, 0.114, true},
    {ColourModel::kBt601Full, 0.299, 0.114, false},
    {ColourModel::kBt709Limited, 0.2126, 0.0722, true},
    {ColourModel::kBt709Full, 0.2126, 0.0722, false},
    {ColourModel::kBt2020Limited, 0.2627, 0.0593, true},
    {ColourModel::kBt2020Full, 0.2627, 0.0593, false},
};

std::string NameOf(ColourModel model) { return idsp::ColourModelName(model); }

// The exact channels blue, green, red of a triple: the matrix in double
// precision, scaled to 0-255, clamped and rounded half up.
struct ExactModel {
  explicit ExactModel(const ModelCase& m) {
    const double kg = 1.0 - m.kr - m.kb;
    const double lumaScale = m.limited ? 255.0 / 219.0 : 1.0;
    const double chromaScale = m.limited ? 255.0 / 224.0 : 1.0;
    for (int s = 0; s < 256; ++s) {
      luma[s] = (s - (m.limited ? 16 : 0)) * lumaScale;
      const double centred = (s - 128) * chromaScale;
      blueFromU[s] = 2.0 * (1.0 - m.kb) * centred;
      redFromV[s] = 2.0 * (1.0 - m.kr) * centred;
      greenFromU[s] = -2.0 * m.kb * (1.0 - m.kb) / kg * centred;
      greenFromV[s] = -2.0 * m.kr * (1.0 - m.kr) / kg * centred;
    }
  }
  static int Rounded(double value) {
    return static_cast<int>(floor((value < 0 ? 0 : (value > 255 ? 255 : value)) + 0.5));
  }
  int Blue(int y, int u) const { return Rounded(luma[y] + blueFromU[u]); }
  int Green(int y, int u, int v) const { return Rounded(luma[y] + greenFromU[u] + greenFromV[v]); }
  int Red(int y, int v) const { return Rounded(luma[y] + redFromV[v]); }

  double luma[256], blueFromU[256], redFromV[256], greenFromU[256], greenFromV[256];
};

const FactoryRow& ScalarRowOf(const FactoryRow& row) {
  const std::vector<const FactoryRow*> scalar = RowsWhere([&row](const FactoryRow& candidate) {
    return IsScalar(candidate) && candidate.output == row.output && candidate.kind == row.kind;
  });
  EXPECT_EQ(scalar.size(), 1u);
  return *scalar.front();
}

bool IsWiderRgbRow(const FactoryRow& row) {
  return WritesRgb(row) && !IsScalar(row) && !IsAdaptive(row);
}

// Every class of a format and kind writes its scalar twin's bytes for every
// standard model, on the kit's cases under guard pages: widths around every
// block size, one and two lines and odd heights, both chroma sitings, padded
// strides, offsets past both saturation points; a limited-range and a
// full-range model (the kernels are the same for all, only the constants
// differ; every model meets every class on all triples below). The walk over
// the lines is the default model's, tested with it on upward strides and more
// heights.
class StandardModelClassTest : public ::testing::TestWithParam<const FactoryRow*> {};

TEST_P(StandardModelClassTest, WritesTheBytesOfTheScalarTwin) {
  const FactoryRow& row = *GetParam();
  if (!MachineRuns(row)) GTEST_SKIP() << "this machine cannot run " << RowName(row);
  CaseOptions options;
  options.widths.insert(options.widths.end(), {47, 48, 49, 63, 64, 65, 97});
  options.heights = {1, 2, 3, 5};
  options.offsets = {-300, -1, 0, 255};
  options.interlaced = {0, 1};
  options.srcPadding = {10};
  const std::vector<FrameCase> cases = StandardCases(options);
  for (const ColourModel model : {ColourModel::kBt709Limited, ColourModel::kBt601Full}) {
    SCOPED_TRACE(NameOf(model));
    const std::unique_ptr<CIdsp> converter = MakeRowConverter(row, model);
    const std::unique_ptr<CIdsp> twin = MakeRowConverter(ScalarRowOf(row), model);
    ExpectMatchesConverter(*converter, *twin, ExtentOfRow(row), cases);
  }
}

INSTANTIATE_TEST_SUITE_P(AllClasses, StandardModelClassTest,
                         ::testing::ValuesIn(RowsWhere(&IsWiderRgbRow)), RowTestName);

// Every triple: one frame per V, U running along the line (chroma sample x
// is U = x) and the four pixels of each 2x2 block taking four luma values in
// turn, so that the line pairs go through all 256.
constexpr int32_t kTripleWidth = 512, kTripleHeight = 128;

void FillTriples(SourceFrame& source, int v) {
  for (int32_t line = 0; line < kTripleHeight; ++line) {
    for (int32_t x = 0; x < kTripleWidth; ++x) {
      source.Y(x, line) = static_cast<uint8_t>(2 * line + (x & 1));
    }
  }
  for (int32_t row = 0; row < kTripleHeight / 2; ++row) {
    for (int32_t x = 0; x < kTripleWidth / 2; ++x) source.U(x, row) = static_cast<uint8_t>(x);
  }
  source.FillV(static_cast<uint8_t>(v));
}

const FactoryRow* PlainRow(uint32_t format, uint32_t isa) {
  const std::vector<const FactoryRow*> rows = RowsWhere([=](const FactoryRow& row) {
    return row.output->code == format && row.kind == idsp::ConverterKind::kPlain &&
           row.requiredIsa == isa;
  });
  return rows.empty() ? nullptr : rows.front();
}

// The scalar twin of every layout made for the model, with the other plain
// classes of that layout that this machine runs.
struct LayoutClasses {
  const FactoryRow* twinRow;
  std::unique_ptr<CIdsp> twin;
  std::vector<const FactoryRow*> widerRows;
  std::vector<std::unique_ptr<CIdsp>> wider;
};

LayoutClasses ClassesOf(uint32_t format, ColourModel model) {
  LayoutClasses classes{PlainRow(format, idsp::kIsaNone), nullptr, {}, {}};
  classes.twin = MakeRowConverter(*classes.twinRow, model);
  classes.widerRows = RowsWhere([format](const FactoryRow& row) {
    return row.output->code == format && row.kind == idsp::ConverterKind::kPlain &&
           !IsScalar(row) && MachineRuns(row);
  });
  for (const FactoryRow* row : classes.widerRows) {
    classes.wider.push_back(MakeRowConverter(*row, model));
  }
  return classes;
}

// The twin's output of one frame, after checking that every wider class of
// the layout writes the same.
std::vector<uint8_t> ConvertWithAll(const LayoutClasses& classes, const FrameCase& frame,
                                    const SourceFrame& source) {
  const ExtentOf extent = ExtentOfRow(*classes.twinRow);
  std::vector<uint8_t> out = Convert(*classes.twin, extent, frame, source);
  for (size_t k = 0; k < classes.wider.size(); ++k) {
    EXPECT_EQ(Convert(*classes.wider[k], extent, frame, source), out)
        << RowName(*classes.widerRows[k]);
  }
  return out;
}

// The scalar RGB32 class is within 1 of the exact value in every channel of
// every triple, with a mean error of at most 0.01; the 24-bit and 16-bit
// scalar classes write its channels, with their low bits dropped; every other
// plain class writes what the scalar class of its layout writes, on all of
// them.
std::string ModelTestName(const ::testing::TestParamInfo<ModelCase>& info) {
  std::string name = NameOf(info.param.model);
  name.replace(name.find('-'), 1, "_");
  return name;
}

class StandardModelAccuracy : public ::testing::TestWithParam<ModelCase> {};

TEST_P(StandardModelAccuracy, EveryTripleWithinOneOfTheExactValue) {
  const ModelCase& model = GetParam();
  const ExactModel exact(model);
  const FrameCase frame{kTripleWidth, kTripleHeight, kTripleWidth, kTripleWidth, 0, 0};
  const LayoutClasses rgb32 = ClassesOf(idsp::kFormatRgb32, model.model);
  const LayoutClasses rgb24 = ClassesOf(idsp::kFormatRgb24, model.model);
  const LayoutClasses rgb565 = ClassesOf(idsp::kFormatRgb565, model.model);
  const LayoutClasses rgb555 = ClassesOf(idsp::kFormatRgb555, model.model);

  SourceFrame source(kTripleWidth, kTripleHeight, kTripleWidth, 11);
  int maxError = 0;
  double errorSum = 0;
  for (int v = 0; v < 256; ++v) {
    SCOPED_TRACE("V " + std::to_string(v));
    FillTriples(source, v);
    const std::vector<uint8_t> out = ConvertWithAll(rgb32, frame, source);
    const std::vector<uint8_t> out24 = ConvertWithAll(rgb24, frame, source);
    const std::vector<uint8_t> out565 = ConvertWithAll(rgb565, frame, source);
    const std::vector<uint8_t> out555 = ConvertWithAll(rgb555, frame, source);
    if (HasFailure()) return;
    for (int32_t line = 0; line < kTripleHeight; ++line) {
      for (int32_t x = 0; x < kTripleWidth; ++x) {
        const size_t pixel = static_cast<size_t>(line) * kTripleWidth + x;
        const uint8_t* bgr = &out[4 * pixel];
        const int y = source.Y(x, line), u = source.U(x >> 1, line >> 1);
        const int errors[3] = {abs(bgr[0] - exact.Blue(y, u)), abs(bgr[1] - exact.Green(y, u, v)),
                               abs(bgr[2] - exact.Red(y, v))};
        for (int error : errors) {
          maxError = error > maxError ? error : maxError;
          errorSum += error;
        }
        ASSERT_EQ(bgr[3], 0) << "fourth byte at " << x << ", " << line;
        const uint8_t* bgr24 = &out24[3 * pixel];
        ASSERT_TRUE(bgr24[0] == bgr[0] && bgr24[1] == bgr[1] && bgr24[2] == bgr[2])
            << "24-bit pixel " << x << ", " << line;
        const int word565 = out565[2 * pixel] | (out565[2 * pixel + 1] << 8);
        const int word555 = out555[2 * pixel] | (out555[2 * pixel + 1] << 8);
        ASSERT_EQ(word565, (bgr[0] >> 3) | ((bgr[1] >> 2) << 5) | ((bgr[2] >> 3) << 11));
        ASSERT_EQ(word555, (bgr[0] >> 3) | ((bgr[1] >> 3) << 5) | ((bgr[2] >> 3) << 10));
      }
    }
  }
  const double meanError = errorSum / (3.0 * 256 * 256 * 256);
  EXPECT_LE(maxError, 1);
  EXPECT_LE(meanError, 0.01);
  std::printf("%-15s max error %d, mean error %.5f\n", NameOf(model.model).c_str(), maxError,
              meanError);
}

INSTANTIATE_TEST_SUITE_P(AllModels, StandardModelAccuracy, ::testing::ValuesIn(kModels),
                         ModelTestName);

// A planar 4:2:2 or 4:4:4 frame through the image API, tightly packed.
struct SitedFrame {
  idsp::ChromaSiting siting;
  int32_t width, height;
  std::vector<uint8_t> y, u, v;
  int32_t ChromaColumns() const { return idsp::ChromaColumns(siting, width); }
};

// Every triple once a sample per column and line: Y of line, U column plus
// line, V column plus v (mod 256), each line its own chroma row; at 4:2:2
// both pixels of a pair take its sample.
SitedFrame TripleFrame(idsp::ChromaSiting siting, int v) {
  SitedFrame frame{siting, siting == idsp::ChromaSiting::k444 ? 256 : 512, 256, {}, {}, {}};
  for (int32_t line = 0; line < frame.height; ++line) {
    for (int32_t x = 0; x < frame.width; ++x) frame.y.push_back(static_cast<uint8_t>(line));
    for (int32_t column = 0; column < frame.ChromaColumns(); ++column) {
      frame.u.push_back(static_cast<uint8_t>(column + line));
      frame.v.push_back(static_cast<uint8_t>(column + v));
    }
  }
  return frame;
}

// The RGB32 bytes the class the ceiling gives for the model writes (its name
// in className); empty where none is made.
std::vector<uint8_t> ConvertSited(const SitedFrame& frame, ColourModel model,
                                  idsp::IsaCeiling ceiling, std::string* className) {
  const uint32_t source = frame.siting == idsp::ChromaSiting::k444 ? IDSP_SOURCE_I444
                                                                   : IDSP_SOURCE_I422;
  const idsp_options options = idsp::Options()
                                   .IsaCeiling(static_cast<int32_t>(ceiling))
                                   .Colour(static_cast<int32_t>(model))
                                   .Source(source);
  idsp_converter* converter = nullptr;
  EXPECT_EQ(idsp_create_with_options(IDSP_FORMAT_RGB32, &options, &converter), IDSP_S_OK);
  if (converter == nullptr) return {};
  *className = idsp_class_name(converter);
  std::vector<uint8_t> out(static_cast<size_t>(frame.width) * frame.height * 4);
  const idsp_image dst{{out.data(), nullptr, nullptr}, {4 * frame.width, 0, 0}};
  const idsp_const_image src{{frame.y.data(), frame.u.data(), frame.v.data()},
                             {frame.width, frame.ChromaColumns(), frame.ChromaColumns()}};
  const idsp_params params{0, 0};
  EXPECT_EQ(idsp_process_image(converter, &dst, &src, frame.width, frame.height, &params),
            IDSP_S_OK);
  idsp_destroy(converter);
  return out;
}

// 4:2:2 and 4:4:4 sources: every pixel from its own line's chroma (its own
// sample at 4:4:4), within 1 of the exact value for every triple with a mean
// error of at most 0.01 in the scalar class, whose bytes every other class
// writes (checked on every 37th V).
class SitedStandardModelAccuracy : public ::testing::TestWithParam<ModelCase> {};

TEST_P(SitedStandardModelAccuracy, EveryTripleWithinOneOfTheExactValue) {
  const ModelCase& model = GetParam();
  const ExactModel exact(model);
  for (const idsp::ChromaSiting siting : {idsp::ChromaSiting::k422, idsp::ChromaSiting::k444}) {
    const int32_t pixelsPerSample = siting == idsp::ChromaSiting::k444 ? 1 : 2;
    int maxError = 0;
    double errorSum = 0;
    size_t channels = 0;
    for (int v = 0; v < 256; ++v) {
      SCOPED_TRACE(testing::Message() << "siting " << static_cast<int>(siting) << ", V " << v);
      const SitedFrame frame = TripleFrame(siting, v);
      std::string scalarName;
      const std::vector<uint8_t> out =
          ConvertSited(frame, model.model, idsp::IsaCeiling::kScalar, &scalarName);
      ASSERT_FALSE(out.empty());
      if (v % 37 == 0) {
        for (const idsp::NamedCeiling& limit : idsp::LimitingCeilings()) {
          std::string name;
          EXPECT_EQ(ConvertSited(frame, model.model, limit.ceiling, &name), out) << name;
        }
      }
      for (int32_t line = 0; line < frame.height; ++line) {
        for (int32_t x = 0; x < frame.width; ++x) {
          const size_t sample = static_cast<size_t>(line) * frame.ChromaColumns() +
                                x / pixelsPerSample;
          const int y = frame.y[static_cast<size_t>(line) * frame.width + x];
          const int u = frame.u[sample], pixelV = frame.v[sample];
          const uint8_t* bgr = &out[4 * (static_cast<size_t>(line) * frame.width + x)];
          const int errors[3] = {abs(bgr[0] - exact.Blue(y, u)),
                                 abs(bgr[1] - exact.Green(y, u, pixelV)),
                                 abs(bgr[2] - exact.Red(y, pixelV))};
          for (int error : errors) {
            maxError = error > maxError ? error : maxError;
            errorSum += error;
          }
          channels += 3;
        }
      }
    }
    EXPECT_LE(maxError, 1) << "siting " << static_cast<int>(siting);
    EXPECT_LE(errorSum / static_cast<double>(channels), 0.01) << "siting "
                                                              << static_cast<int>(siting);
  }
}

INSTANTIATE_TEST_SUITE_P(AllModels, SitedStandardModelAccuracy, ::testing::ValuesIn(kModels),
                         ModelTestName);

// Black, white and grey, the points a player is judged by, come out exact.
TEST(StandardModelPoints, BlackWhiteAndGreyAreExact) {
  struct Point {
    bool limited;
    uint8_t y;
    uint8_t expected;
  };
  const Point points[] = {{true, 16, 0}, {true, 235, 255},  {true, 126, 128},
                          {false, 0, 0}, {false, 255, 255}, {false, 128, 128}};
  const FrameCase frame{2, 2, 2, 2, 0, 0};
  SourceFrame source(2, 2, 2, 3);
  source.FillU(128);
  source.FillV(128);
  const FactoryRow* rgb24 = PlainRow(idsp::kFormatRgb24, idsp::kIsaNone);
  for (const ModelCase& model : kModels) {
    const std::unique_ptr<CIdsp> converter = MakeRowConverter(*rgb24, model.model);
    for (const Point& point : points) {
      if (point.limited != model.limited) continue;
      source.FillY(point.y);
      const std::vector<uint8_t> out = Convert(*converter, ExtentOfRow(*rgb24), frame, source);
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(out[channel], point.expected) << NameOf(model.model) << ", Y " << int(point.y);
      }
    }
  }
}

}  // namespace
}  // namespace idsp_test
