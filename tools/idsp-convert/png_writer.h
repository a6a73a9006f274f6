// Writes 8-bit RGB pictures as PNG files.
#ifndef IDSP_TOOLS_PNG_WRITER_H
#define IDSP_TOOLS_PNG_WRITER_H

#include <stdint.h>

#include <string>

namespace idsp_tool {

// rgb holds height lines of width R G B triples. On failure *error says why.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgb,
              std::string* error);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_PNG_WRITER_H
