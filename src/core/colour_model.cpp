#include "core/colour_model.h"

namespace idsp {
namespace {

constexpr int32_t Rounded(double value) {
  return value >= 0 ? static_cast<int32_t>(value + 0.5) : -static_cast<int32_t>(-value + 0.5);
}

constexpr double kCoefficientScale = 16384.0;  // 14 fraction bits

// R' = Y' + 2 (1 - Kr) Pr, B' = Y' + 2 (1 - Kb) Pb, G' = Y' - (2 Kb (1 - Kb)
// Pb + 2 Kr (1 - Kr) Pr) / Kg, with Kg = 1 - Kr - Kb; limited-range Y'
// (Y - 16) / 219 and Pb, Pr (C - 128) / 224, full-range Y / 255 and (C -
// 128) / 255; every channel times 255.
constexpr ColourCoefficients Derive(double kr, double kb, bool limited) {
  const double kg = 1.0 - kr - kb;
  const double lumaScale = limited ? 255.0 / 219.0 : 1.0;
  const double chromaScale = limited ? 255.0 / 224.0 : 1.0;
  const double s = kCoefficientScale;
  // The rounding half of the final shift, and for the limited range the
  // luma offset and 160 / 2^14, the mean of what the floored luma term drops
  // where it is not exact (measured over every triple: the bias that gives
  // the least mean error).
  const int32_t bias = limited ? Rounded(-16.0 * lumaScale * s) + 8192 + 160 : 8192;
  return ColourCoefficients{Rounded(lumaScale * s),
                            Rounded(2.0 * (1.0 - kb) * chromaScale * s),
                            Rounded(2.0 * (1.0 - kr) * chromaScale * s),
                            Rounded(-2.0 * kb * (1.0 - kb) / kg * chromaScale * s),
                            Rounded(-2.0 * kr * (1.0 - kr) / kg * chromaScale * s),
                            bias};
}

struct StandardModel {
  ColourModel model;
  const char* name;
  ColourCoefficients coefficients;
};

constexpr StandardModel kStandardModels[] = {
    {ColourModel::kBt601Limited, "bt601-limited", Derive(0.299, 0.114, true)},
    {ColourModel::kBt601Full, "bt601-full", Derive(0.299, 0.114, false)},
    {ColourModel::kBt709Limited, "bt709-limited", Derive(0.2126, 0.0722, true)},
    {ColourModel::kBt709Full, "bt709-full", Derive(0.2126, 0.0722, false)},
    {ColourModel::kBt2020Limited, "bt2020-limited", Derive(0.2627, 0.0593, true)},
    {ColourModel::kBt2020Full, "bt2020-full", Derive(0.2627, 0.0593, false)},
};

// The kernels' lanes: luma fits an unsigned word, every chroma coefficient
// but blue a signed one (blue goes as two halves), green's are negative; the
// terms k * (s - 128) + bias, which the kernels take from bits 8 to 23 of
// their 32-bit multiply-adds, fit 24 bits, so the terms shifted down fit 16.
constexpr bool FitsTheKernels(const ColourCoefficients& c) {
  const int64_t largestSample = 128;
  const int64_t green = -int64_t{c.greenU} - c.greenV;
  const int64_t widest = c.blueU > green ? (c.blueU > c.redV ? c.blueU : c.redV)
                                         : (green > c.redV ? green : c.redV);
  const int64_t bias = c.bias < 0 ? -int64_t{c.bias} : c.bias;
  return c.luma < 65536 && c.blueU / 2 < 32768 && c.blueU - c.blueU / 2 < 32768 &&
         c.redV < 32768 && c.greenU > -32768 && c.greenV > -32768 && c.greenU <= 0 &&
         c.greenV <= 0 && widest * largestSample + bias < (int64_t{1} << 23);
}
constexpr bool AllFitTheKernels() {
  for (const StandardModel& standard : kStandardModels) {
    if (!FitsTheKernels(standard.coefficients)) return false;
  }
  return true;
}
static_assert(AllFitTheKernels(), "a coefficient is too wide for the kernels");

const StandardModel* Find(ColourModel model) {
  for (const StandardModel& standard : kStandardModels) {
    if (standard.model == model) return &standard;
  }
  return nullptr;
}

}  // namespace

const ColourCoefficients* CoefficientsOf(ColourModel model) {
  const StandardModel* standard = Find(model);
  return standard != nullptr ? &standard->coefficients : nullptr;
}

const char* ColourModelName(ColourModel model) {
  if (model == ColourModel::kDefault) return "default";
  const StandardModel* standard = Find(model);
  return standard != nullptr ? standard->name : nullptr;
}

bool IsColourModel(int32_t value) {
  return value == static_cast<int32_t>(ColourModel::kDefault) ||
         Find(static_cast<ColourModel>(value)) != nullptr;
}

}  // namespace idsp
