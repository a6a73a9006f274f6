/*
 * Builds the tool's table of output formats from the library's format codes and answers lookups in
 * it. The table is made and sorted on the first call of OutputFormats, and both lookups scan that
 * one list, so the pointers they return stay valid until the program ends. A lookup by text tries
 * names first, then four characters, then a number, the last two ending in the lookup by code.
 * CodeText goes the other way, from a code to text for messages.
 */
#include "output_format.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <iterator>
#include <tuple>

#include "idsp/idsp_c.h"

namespace idsp_tool {
namespace {

// The tool's own names for codes whose name on the command line is not the
// code's name in lower case.
struct CommandLineName {
  uint32_t code;
  const char* name;
};

constexpr CommandLineName kCommandLineNames[] = {
    {IDSP_FORMAT_YV12_FIELDS, "yv12-fields"},
};

std::string LowerCase(const char* text) {
  std::string lower = text;
  // tolower is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string CommandLineNameOf(const idsp::FormatCode& code) {
  for (const CommandLineName& name : kCommandLineNames) {
    if (name.code == code.code) return name.name;
  }
  return LowerCase(code.name);
}

// The field-separating code of a plain planar code, or 0.
uint32_t FieldsCodeOf(uint32_t code) {
  for (const idsp::FormatCode& other : idsp::kFormatCodes) {
    if (other.separatesFieldsOf == code) return other.code;
  }
  return 0;
}

// The plain code whose frames a code writes: itself, or the code a
// field-separating code separates.
uint32_t PlainCodeOf(const idsp::FormatCode& code) {
  return code.separatesFieldsOf != 0 ? code.separatesFieldsOf : code.code;
}

// An output that is not in kOutputs gives the list's size, so it sorts after the known ones.
size_t OutputIndexOf(const idsp::FormatDescriptor& output) {
  size_t index = 0;
  while (index < std::size(idsp::kOutputs) && idsp::kOutputs[index] != &output) ++index;
  return index;
}

// Where a code stands in the list OutputFormats gives.
std::tuple<bool, bool, size_t, bool> ListPosition(const idsp::FormatCode& code) {
  // Compared left to right with false before true: planar before packed, plain before
  // field-separating, then the library's output order, then an output's own code before its
  // aliases.
  return {!idsp::IsPlanar(code.output->layout), code.separatesFieldsOf != 0,
          OutputIndexOf(*code.output), PlainCodeOf(code) != code.output->code};
}

OutputFormat ToolFormat(const idsp::FormatCode& code) {
  return OutputFormat{CommandLineNameOf(code), code.code, code.output,
                      code.separatesFieldsOf != 0, FieldsCodeOf(code.code)};
}

// Folds only a, and only ASCII letters, so b must already be in lower case, as the names in the
// table are.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
  const size_t n = strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

bool IsFourCc(uint32_t code) {
  for (int i = 0; i < 4; ++i) {
    const unsigned c = (code >> (8 * i)) & 0xFF;
    if (c < 0x20 || c >= 0x7F) return false;
  }
  return true;
}

}  // namespace

const std::vector<OutputFormat>& OutputFormats() {
  static const std::vector<OutputFormat> formats = [] {
    std::vector<const idsp::FormatCode*> codes;
    for (const idsp::FormatCode& code : idsp::kFormatCodes) codes.push_back(&code);
    // Stable, so codes with equal positions keep their order in kFormatCodes.
    std::stable_sort(codes.begin(), codes.end(),
                     [](const idsp::FormatCode* a, const idsp::FormatCode* b) {
                       return ListPosition(*a) < ListPosition(*b);
                     });
    std::vector<OutputFormat> list;
    for (const idsp::FormatCode* code : codes) list.push_back(ToolFormat(*code));
    return list;
  }();
  return formats;
}

const OutputFormat* FindOutputFormat(uint32_t code) {
  for (const OutputFormat& format : OutputFormats()) {
    if (format.code == code) return &format;
  }
  return nullptr;
}

const OutputFormat* FindOutputFormat(const std::string& text) {
  for (const OutputFormat& format : OutputFormats()) {
    if (EqualsIgnoringCase(text, format.name.c_str())) return &format;
  }
  if (text.size() == 4) {
    uint32_t code = 0;
    // The first character ends up in the lowest byte: "YV12" gives 0x32315659.
    for (int i = 3; i >= 0; --i) code = (code << 8) | static_cast<unsigned char>(text[i]);
    if (const OutputFormat* format = FindOutputFormat(code)) return format;
  }
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
    char* end = nullptr;
    const unsigned long long code = strtoull(text.c_str(), &end, 0);
    // Text left after the number is refused, and so is a value above 32 bits, which the cast would
    // otherwise cut down to some other code.
    if (*end == '\0' && code <= 0xFFFFFFFFull) return FindOutputFormat(static_cast<uint32_t>(code));
  }
  return nullptr;
}

std::string CodeText(uint32_t code) {
  char text[16];
  // 0xE436EB7E fails at its second byte, 0xEB, and is printed in hexadecimal.
  if (IsFourCc(code)) {
    for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((code >> (8 * i)) & 0xFF);
    text[4] = '\0';
  } else {
    snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  }
  return text;
}

}  // namespace idsp_tool
