// The output formats the tool knows: their names, codes and layouts.
#ifndef IDSP_TOOLS_OUTPUT_FORMAT_H
#define IDSP_TOOLS_OUTPUT_FORMAT_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace idsp_tool {

enum class Layout { kPlanar, kYuy2, kRgb };

// A format code as the tool sees it. Everything but the name on the command
// line and FFmpeg's name comes from the library's format codes and output
// descriptors.
struct OutputFormat {
  std::string name;        // as given to -f
  uint32_t code;           // the format code the factory takes
  Layout layout;
  int bitsPerPixel;        // RGB: 32, 24, 16 (5-6-5) or 15 (5-5-5); YUY2: 16; planar: 12
  bool vBeforeU;           // planar: the V plane comes right after luma
  bool fieldsSeparated;    // planar: the two fields one after the other
  uint32_t fieldsCode;     // the field-separating variant of a planar format, or 0
  const char* rawPixelFormat;  // FFmpeg's name for the raw output, or "" if it has none
};

// Every output format, in the order --info and --demo list them.
const std::vector<OutputFormat>& OutputFormats();

// A format by name (any case), by its four characters, or by its code in
// decimal or 0x hexadecimal; null when unknown.
const OutputFormat* FindOutputFormat(const std::string& text);
const OutputFormat* FindOutputFormat(uint32_t code);

// "YV12", "\V12", or "0xE436EB7E" for codes that are no FourCC.
std::string CodeText(uint32_t code);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_OUTPUT_FORMAT_H
