// The output formats the tool knows: their names, codes and layouts.
#ifndef IDSP_TOOLS_OUTPUT_FORMAT_H
#define IDSP_TOOLS_OUTPUT_FORMAT_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "core/formats.h"

namespace idsp_tool {

// A format code as the tool sees it: its name on the command line, and the
// library's facts of the code and of the output it asks for.
struct OutputFormat {
  std::string name;        // as given to -f
  uint32_t code;           // the format code the factory takes
  const idsp::FormatDescriptor* output;  // its planes or pixel layout, and other names
  bool fieldsSeparated;    // planar: the two fields one after the other
  uint32_t fieldsCode;     // the field-separating variant of a planar format, or 0
};

inline bool IsPlanar(const OutputFormat& format) { return idsp::IsPlanar(format.output->layout); }
inline bool IsPacked(const OutputFormat& format) { return !IsPlanar(format); }
inline bool IsYuy2(const OutputFormat& format) {
  return format.output->layout == idsp::PixelLayout::kYuy2;
}
inline bool IsRgb(const OutputFormat& format) { return idsp::IsRgb(format.output->layout); }
// Planar: the V plane comes right after luma.
inline bool VBeforeU(const OutputFormat& format) {
  return format.output->layout == idsp::PixelLayout::kPlanarYvu;
}

// Every output format, in the order --info and --demo list them: the planar
// codes, their field-separating codes, then the packed ones; outputs in the
// library's order, and an output's own code before the others that ask for
// it (IYUV before I420).
const std::vector<OutputFormat>& OutputFormats();

// A format by name (any case), by its four characters, or by its code in
// decimal or 0x hexadecimal; null when unknown.
const OutputFormat* FindOutputFormat(const std::string& text);
const OutputFormat* FindOutputFormat(uint32_t code);

// "YV12", "\V12", or "0xE436EB7E" for codes that are no FourCC.
std::string CodeText(uint32_t code);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_OUTPUT_FORMAT_H
