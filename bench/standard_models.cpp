#include "standard_models.h"

#include <math.h>
#include <string.h>

extern "C" {
#include <libswscale/swscale.h>
}
#include <libyuv.h>

namespace idsp_bench {
namespace {

// libyuv's converters for a matrix it has no named function for.
template <const libyuv::YuvConstants* kConstants>
int ArgbMatrix(const uint8_t* y, int yStride, const uint8_t* u, int uStride, const uint8_t* v,
               int vStride, uint8_t* out, int outStride, int width, int height) {
  return libyuv::I420ToARGBMatrix(y, yStride, u, uStride, v, vStride, out, outStride, kConstants,
                                  width, height);
}
template <const libyuv::YuvConstants* kConstants>
int Rgb24Matrix(const uint8_t* y, int yStride, const uint8_t* u, int uStride, const uint8_t* v,
                int vStride, uint8_t* out, int outStride, int width, int height) {
  return libyuv::I420ToRGB24Matrix(y, yStride, u, uStride, v, vStride, out, outStride,
                                   kConstants, width, height);
}
template <const libyuv::YuvConstants* kConstants>
int Rgb565Matrix(const uint8_t* y, int yStride, const uint8_t* u, int uStride, const uint8_t* v,
                 int vStride, uint8_t* out, int outStride, int width, int height) {
  return libyuv::I420ToRGB565Matrix(y, yStride, u, uStride, v, vStride, out, outStride,
                                    kConstants, width, height);
}

// zimg's matrix_coefficients values (ITU-T H.273), so that a build without
// zimg has them too.
constexpr int kZimgBt709 = 1;
constexpr int kZimgBt470Bg = 5;
constexpr int kZimgBt2020Ncl = 9;

// 255 x value, clamped to 0..255, rounded half up. A value that is exactly
// n + 1/2 (1.772 x 125 in full-range BT.601 blue) comes out a hair either
// side of it in double precision; the allowance rounds it up, as the real
// number is. Of every other value of the six models none lies closer than
// 3.8e-8 to a half (measured with exact fractions over all triples).
uint8_t Channel(double value) {
  const double scaled = 255.0 * value;
  const double clamped = scaled < 0 ? 0 : scaled > 255 ? 255 : scaled;
  return static_cast<uint8_t>(floor(clamped + 0.5 + 1e-9));
}

}  // namespace

const StandardModel kStandardModels[6] = {
    {idsp::ColourModel::kBt601Limited, "bt601-limited", 0.299, 0.114, true,
     {"I420ToARGB", &libyuv::I420ToARGB},
     {"I420ToRGB24", &libyuv::I420ToRGB24},
     {"I420ToRGB565", &libyuv::I420ToRGB565},
     SWS_CS_ITU601, kZimgBt470Bg},
    {idsp::ColourModel::kBt601Full, "bt601-full", 0.299, 0.114, false,
     {"J420ToARGB", &libyuv::J420ToARGB},
     {"J420ToRGB24", &libyuv::J420ToRGB24},
     {"J420ToRGB565", &libyuv::J420ToRGB565},
     SWS_CS_ITU601, kZimgBt470Bg},
    {idsp::ColourModel::kBt709Limited, "bt709-limited", 0.2126, 0.0722, true,
     {"H420ToARGB", &libyuv::H420ToARGB},
     {"H420ToRGB24", &libyuv::H420ToRGB24},
     {"H420ToRGB565", &libyuv::H420ToRGB565},
     SWS_CS_ITU709, kZimgBt709},
    {idsp::ColourModel::kBt709Full, "bt709-full", 0.2126, 0.0722, false,
     {"I420ToARGBMatrix(F709)", &ArgbMatrix<&libyuv::kYuvF709Constants>},
     {"I420ToRGB24Matrix(F709)", &Rgb24Matrix<&libyuv::kYuvF709Constants>},
     {"I420ToRGB565Matrix(F709)", &Rgb565Matrix<&libyuv::kYuvF709Constants>},
     SWS_CS_ITU709, kZimgBt709},
    {idsp::ColourModel::kBt2020Limited, "bt2020-limited", 0.2627, 0.0593, true,
     {"U420ToARGB", &libyuv::U420ToARGB},
     {"I420ToRGB24Matrix(2020)", &Rgb24Matrix<&libyuv::kYuv2020Constants>},
     {"I420ToRGB565Matrix(2020)", &Rgb565Matrix<&libyuv::kYuv2020Constants>},
     SWS_CS_BT2020, kZimgBt2020Ncl},
    {idsp::ColourModel::kBt2020Full, "bt2020-full", 0.2627, 0.0593, false,
     {"I420ToARGBMatrix(V2020)", &ArgbMatrix<&libyuv::kYuvV2020Constants>},
     {"I420ToRGB24Matrix(V2020)", &Rgb24Matrix<&libyuv::kYuvV2020Constants>},
     {"I420ToRGB565Matrix(V2020)", &Rgb565Matrix<&libyuv::kYuvV2020Constants>},
     SWS_CS_BT2020, kZimgBt2020Ncl},
};

const StandardModel* FindStandardModel(const char* name) {
  for (const StandardModel& model : kStandardModels) {
    if (strcmp(model.name, name) == 0) return &model;
  }
  return nullptr;
}

void ExactRgb(const StandardModel& model, int y, int u, int v, uint8_t rgb[3]) {
  const double luma = model.limited ? (y - 16) / 219.0 : y / 255.0;
  const double chromaScale = model.limited ? 224.0 : 255.0;
  const double pb = (u - 128) / chromaScale, pr = (v - 128) / chromaScale;
  const double kr = model.kr, kb = model.kb, kg = 1.0 - kr - kb;
  rgb[0] = Channel(luma + 2.0 * (1.0 - kr) * pr);
  rgb[1] = Channel(luma - (2.0 * kb * (1.0 - kb) * pb + 2.0 * kr * (1.0 - kr) * pr) / kg);
  rgb[2] = Channel(luma + 2.0 * (1.0 - kb) * pb);
}

}  // namespace idsp_bench
