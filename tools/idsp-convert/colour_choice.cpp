/*
 * Settles which colour model applies and converts single pixels with it. Option text is parsed
 * into a matrix and a range, the stream's X tags yield a third input, and the chooser merges these
 * with the frame height into a model plus the reason for it. The pixel conversion then looks that
 * model up in the same table the chooser searched, and takes an integer path when the model has no
 * row there.
 */
#include "colour_choice.h"

#include <math.h>

namespace idsp_tool {
namespace {

using idsp::ColourModel;

struct MatrixName {
  const char* name;
  ColourMatrix matrix;
};

constexpr MatrixName kMatrixNames[] = {{"default", ColourMatrix::kDefault},
                                       {"bt601", ColourMatrix::kBt601},
                                       {"bt709", ColourMatrix::kBt709},
                                       {"bt2020", ColourMatrix::kBt2020}};

// The luma weights of red and blue, and the range, of a standard model.
struct StandardModel {
  ColourModel model;
  ColourMatrix matrix;
  ColourRange range;
  double kr;
  double kb;
};

// Each matrix and range pair occurs once, so lookups by model and by pair are inverse to each
// other. Green's weight is not stored because the three weights sum to 1.
constexpr StandardModel kStandardModels[] = {
    {ColourModel::kBt601Limited, ColourMatrix::kBt601, ColourRange::kLimited, 0.299, 0.114},
    {ColourModel::kBt601Full, ColourMatrix::kBt601, ColourRange::kFull, 0.299, 0.114},
    {ColourModel::kBt709Limited, ColourMatrix::kBt709, ColourRange::kLimited, 0.2126, 0.0722},
    {ColourModel::kBt709Full, ColourMatrix::kBt709, ColourRange::kFull, 0.2126, 0.0722},
    {ColourModel::kBt2020Limited, ColourMatrix::kBt2020, ColourRange::kLimited, 0.2627, 0.0593},
    {ColourModel::kBt2020Full, ColourMatrix::kBt2020, ColourRange::kFull, 0.2627, 0.0593},
};

// Null means the model has no luma weights here, which YuvToRgb takes as the signal for its
// integer formula.
const StandardModel* FindStandard(ColourModel model) {
  for (const StandardModel& standard : kStandardModels) {
    if (standard.model == model) return &standard;
  }
  return nullptr;
}

ColourModel StandardOf(ColourMatrix matrix, ColourRange range) {
  for (const StandardModel& standard : kStandardModels) {
    if (standard.matrix == matrix && standard.range == range) return standard.model;
  }
  return ColourModel::kDefault;
}

const char* MatrixText(ColourMatrix matrix) {
  for (const MatrixName& entry : kMatrixNames) {
    if (entry.matrix == matrix) return entry.name;
  }
  return "?";
}

// Anything but kFull reads as "limited", kUnset included, so callers check for kUnset first.
const char* RangeText(ColourRange range) { return range == ColourRange::kFull ? "full" : "limited"; }

uint8_t Clamp8(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

// 255 x value, clamped to 0..255, rounded half up. A value that is exactly
// n + 1/2 (1.772 x 125 in full-range BT.601 blue) comes out a hair either
// side of it in double precision; the allowance rounds it up, as the real
// number is. Of every other value of the six models none lies closer than
// 3.8e-8 to a half (measured with exact fractions over all triples).
uint8_t Channel(double value) {
  const double scaled = 255.0 * value;
  // Clamping comes before the cast, since converting an out-of-range double to uint8_t is
  // undefined.
  const double clamped = scaled < 0 ? 0 : scaled > 255 ? 255 : scaled;
  return static_cast<uint8_t>(floor(clamped + 0.5 + 1e-9));
}

}  // namespace

// The match is exact and case-sensitive; on failure *matrix keeps its value.
bool ParseColourMatrix(const std::string& text, ColourMatrix* matrix) {
  for (const MatrixName& entry : kMatrixNames) {
    if (text == entry.name) {
      *matrix = entry.matrix;
      return true;
    }
  }
  return false;
}

bool ParseColourRange(const std::string& text, ColourRange* range) {
  if (text != "limited" && text != "full") return false;
  *range = text == "full" ? ColourRange::kFull : ColourRange::kLimited;
  return true;
}

ColourRange TaggedRange(const std::vector<std::string>& xTags) {
  // The last tag counts, as in the readers that write and read it.
  ColourRange range = ColourRange::kUnset;
  // A tag with another value leaves the earlier result standing: FULL followed by an unknown value
  // stays kFull.
  for (const std::string& tag : xTags) {
    if (tag == "XCOLORRANGE=LIMITED") range = ColourRange::kLimited;
    if (tag == "XCOLORRANGE=FULL") range = ColourRange::kFull;
  }
  return range;
}

// With no options, 576 lines and a FULL tag give BT.601 full range and the reason "576 lines,
// XCOLORRANGE=FULL".
ColourChoice ChooseColourModel(ColourMatrix matrix, ColourRange range, ColourRange tagged,
                               int height) {
  if (matrix == ColourMatrix::kDefault) return {ColourModel::kDefault, "--colour default"};
  std::string reason;
  if (matrix == ColourMatrix::kUnset) {
    if (range == ColourRange::kUnset && tagged == ColourRange::kUnset) {
      return {ColourModel::kDefault, "no XCOLORRANGE tag"};
    }
    matrix = height < kHdLines ? ColourMatrix::kBt601 : ColourMatrix::kBt709;
    reason = std::to_string(height) + " lines";
  } else {
    reason = std::string("--colour ") + MatrixText(matrix);
  }
  // The option is tested first, so it outranks the tag.
  if (range != ColourRange::kUnset) {
    reason += std::string(", --range ") + RangeText(range);
  } else if (tagged != ColourRange::kUnset) {
    range = tagged;
    reason += tagged == ColourRange::kFull ? ", XCOLORRANGE=FULL" : ", XCOLORRANGE=LIMITED";
  } else {
    // Reached only with an explicit matrix, as the case with neither option nor tag has already
    // returned.
    range = ColourRange::kLimited;
    reason += ", limited range (no tag)";
  }
  // Matrix and range are both settled by now, so the pair has a row in the table.
  return {StandardOf(matrix, range), reason};
}

void YuvToRgb(ColourModel model, int y, int u, int v, uint8_t* rgb) {
  const StandardModel* standard = FindStandard(model);
  if (standard == nullptr) {
    // The weights are scaled by 256, and the 128 in c makes the shift round to nearest: y 100, v
    // 200 gives red 51576 >> 8 = 201.
    const int c = 256 * y + 128, d = u - 128, e = v - 128;
    rgb[0] = Clamp8((c + 359 * e) >> 8);
    rgb[1] = Clamp8((c - 88 * d - 183 * e) >> 8);
    rgb[2] = Clamp8((c + 454 * d) >> 8);
    return;
  }
  const bool limited = standard->range == ColourRange::kLimited;
  // Limited luma 16..235 maps to 0..1, and chroma 16..240 to -0.5..0.5.
  const double luma = limited ? (y - 16) / 219.0 : y / 255.0;
  const double pb = (u - 128) / (limited ? 224.0 : 255.0);
  const double pr = (v - 128) / (limited ? 224.0 : 255.0);
  const double kr = standard->kr, kb = standard->kb, kg = 1.0 - kr - kb;
  rgb[0] = Channel(luma + 2.0 * (1.0 - kr) * pr);
  // Green is what remains of luma once the weighted red and blue are taken out, hence the division
  // by kg.
  rgb[1] = Channel(luma - (2.0 * kb * (1.0 - kb) * pb + 2.0 * kr * (1.0 - kr) * pr) / kg);
  rgb[2] = Channel(luma + 2.0 * (1.0 - kb) * pb);
}

}  // namespace idsp_tool
