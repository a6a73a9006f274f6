// The command line of idsp-convert: what it asks for, checked as a whole.
#ifndef IDSP_TOOLS_OPTIONS_H
#define IDSP_TOOLS_OPTIONS_H

#include <stdint.h>

#include <string>

#include "colour_choice.h"
#include "convert.h"
#include "core/sources.h"
#include "output_format.h"

namespace idsp_tool {

constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNotSupported = 3;
constexpr int kMaxThreads = 64;

struct Options {
  std::string input;
  std::string output;
  bool y4mOutput = false;
  const OutputFormat* format = nullptr;
  bool fields = false;
  bool flip = false;          // packed lines bottom-up
  Deinterlacing deinterlacing = Deinterlacing::kOff;
  bool fieldRate = false;  // adaptive: an output frame per field
  int fieldOrder = -1;     // adaptive: IDSP_FIELD_ORDER_*; -1: from the input
  int32_t brightness = 0;
  int interlacedChroma = -1;  // -1: from the input
  int32_t isa = 0;            // IDSP_ISA_AUTO
  ColourMatrix colourMatrix = ColourMatrix::kUnset;
  ColourRange colourRange = ColourRange::kUnset;
  int64_t maxFrames = -1;
  int threads = 1;            // workers converting frames
  std::string pngPattern;
  bool pngNumbered = false;   // the pattern holds a frame number
  int progress = -1;  // -1: when standard error is a terminal
  bool quiet = false;
  bool info = false;
  bool demo = false;
  bool version = false;
  bool help = false;
  int rawWidth = 0;
  int rawHeight = 0;
  // The layout of raw input (--input-format); a Y4M header names its own.
  const idsp::SourceDescriptor* rawSource = &idsp::kI420Source;
};

// A command line that makes no sense; message says why.
struct UsageError {
  std::string message;
};

// Parses and checks the command line; throws UsageError.
Options ParseOptions(int argc, char** argv);

// The text of --help.
std::string UsageText();

// Why --interlaced-chroma does nothing with the output format for frames of
// source (planar output of 4:2:0 frames), or "" where it is read.
std::string UnusedInterlacedChroma(const Options& options, const idsp::SourceDescriptor& source);

// The field order of adaptive deinterlacing and what decided it: --field-order
// (it wins over the stream's tag), a Y4M It or Ib tag, or else top first.
struct FieldOrderChoice {
  int32_t order;       // IDSP_FIELD_ORDER_*
  std::string reason;  // "It tag", "--field-order, over the Ib tag", ...
};
FieldOrderChoice ChooseFieldOrder(int requested, char interlaceTag, bool y4mInput);

// "scalar", "avx2" and so on for an instruction-set ceiling.
const char* IsaText(int32_t ceiling);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_OPTIONS_H
