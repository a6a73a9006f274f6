// The built-in demonstration: an interlaced test clip converted to every
// output format, plain, deinterlaced and brightened, as PNGs and one labelled
// contact sheet.
#ifndef IDSP_TOOLS_DEMO_H
#define IDSP_TOOLS_DEMO_H

#include <stdint.h>

#include <string>

#include "frame.h"

namespace idsp_tool {

constexpr int kDemoWidth = 320;
constexpr int kDemoHeight = 240;
constexpr int kDemoFrames = 8;

// Frame index of the clip: colour bars, a luma ramp and shapes that move
// between the two fields (the odd lines show them half a frame later), with
// chroma rows alternating between the fields.
void MakeDemoFrame(int index, Frame* frame);

// Writes the clip, the PNGs and the contact sheet into directory; returns the
// exit status (0, or 1 with a message on stderr).
int RunDemo(const std::string& directory, int32_t isaCeiling, bool quiet);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_DEMO_H
