// Writes 8-bit RGB pictures as PNG files.
#ifndef IDSP_TOOLS_PNG_WRITER_H
#define IDSP_TOOLS_PNG_WRITER_H

#include <stdint.h>

#include <string>

namespace idsp_tool {

// rgb holds height lines of width R G B triples. On failure *error says why.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgb,
              std::string* error);

// Checks a --png pattern: at most one frame number (%d, %04d and the like),
// no other % but %%. False with *error when it is bad; *numbered says whether
// it holds the number.
bool CheckPngPattern(const std::string& pattern, bool* numbered, std::string* error);

// The file name for frame number in a checked pattern.
std::string PatternPath(const std::string& pattern, int64_t number);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_PNG_WRITER_H
