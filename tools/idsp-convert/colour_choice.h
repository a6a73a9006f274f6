// The colour model of the tool's RGB output and of its previews of YUV
// output: what --colour and --range ask for, completed from the stream's
// XCOLORRANGE tag and the frame height as players complete it.
#ifndef IDSP_TOOLS_COLOUR_CHOICE_H
#define IDSP_TOOLS_COLOUR_CHOICE_H

#include <stdint.h>

#include <string>
#include <vector>

#include "core/colour_model.h"

namespace idsp_tool {

// --colour: the library's own model or a standard matrix; kUnset when not given.
enum class ColourMatrix { kUnset, kDefault, kBt601, kBt709, kBt2020 };
// --range, or the XCOLORRANGE tag; kUnset when neither says.
enum class ColourRange { kUnset, kLimited, kFull };

// Frames of at least this many lines are HD: BT.709 unless told otherwise.
constexpr int kHdLines = 720;

// "default", "bt601", ... for --colour; false for any other text.
bool ParseColourMatrix(const std::string& text, ColourMatrix* matrix);
// "limited" or "full" for --range.
bool ParseColourRange(const std::string& text, ColourRange* range);

// The range a stream's X tags give (each tag as it came, "XCOLORRANGE=FULL"),
// kUnset when no XCOLORRANGE tag holds LIMITED or FULL.
ColourRange TaggedRange(const std::vector<std::string>& xTags);

struct ColourChoice {
  idsp::ColourModel model;
  std::string reason;  // what decided it, for the summary line
};

// The model for the options, the stream's tagged range and its height:
//   neither option: the tag's range and the matrix of the height (BT.601
//     below kHdLines lines, BT.709 from there); no tag: the default model;
//   --range alone: that range and the matrix of the height;
//   --colour MATRIX alone: the tag's range, limited without a tag;
//   --colour default: the library's own model whatever the tag (--range with
//     it is refused by the option checks).
ColourChoice ChooseColourModel(ColourMatrix matrix, ColourRange range, ColourRange tagged,
                               int height);

// One pixel in the model, R G B: the exact formula for a standard model
// (rounded, clamped), and for the default one the full-range BT.601 integer
// approximation of the library's own fixed point.
void YuvToRgb(idsp::ColourModel model, int y, int u, int v, uint8_t* rgb);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_COLOUR_CHOICE_H
