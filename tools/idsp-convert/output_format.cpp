#include "output_format.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/formats.h"
#include "idsp/idsp_c.h"

namespace idsp_tool {
namespace {

// What only the tool knows of a format code, in the order --info lists them:
// its name on the command line where that is not the code's own name in lower
// case, and FFmpeg's name for its raw output ("" where FFmpeg has none).
struct ToolFacts {
  uint32_t code;
  const char* commandLineName;
  const char* rawPixelFormat;
};

constexpr ToolFacts kToolFacts[] = {
    {IDSP_FORMAT_YV12, nullptr, ""},
    {IDSP_FORMAT_IYUV, nullptr, "yuv420p"},
    {IDSP_FORMAT_I420, nullptr, "yuv420p"},
    {IDSP_FORMAT_YV12_FIELDS, "yv12-fields", ""},
    {IDSP_FORMAT_LYUV, nullptr, "yuv420p"},
    {IDSP_FORMAT_L420, nullptr, "yuv420p"},
    {IDSP_FORMAT_YUY2, nullptr, "yuyv422"},
    {IDSP_FORMAT_RGB32, nullptr, "bgr0"},
    {IDSP_FORMAT_RGB24, nullptr, "bgr24"},
    {IDSP_FORMAT_RGB565, nullptr, "rgb565le"},
    {IDSP_FORMAT_RGB555, nullptr, "rgb555le"},
};

std::string LowerCase(const char* text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return lower;
}

Layout LayoutOf(idsp::PixelLayout layout) {
  if (idsp::IsPlanar(layout)) return Layout::kPlanar;
  return layout == idsp::PixelLayout::kYuy2 ? Layout::kYuy2 : Layout::kRgb;
}

// The field-separating code of a plain planar code, or 0.
uint32_t FieldsCodeOf(uint32_t code) {
  for (const idsp::FormatCode& other : idsp::kFormatCodes) {
    if (other.separatesFieldsOf == code) return other.code;
  }
  return 0;
}

OutputFormat ToolFormat(const ToolFacts& facts) {
  const idsp::FormatCode& code = *idsp::FindFormatCode(facts.code);
  const idsp::FormatDescriptor& output = *code.output;
  return OutputFormat{facts.commandLineName ? facts.commandLineName : LowerCase(code.name),
                      code.code,
                      LayoutOf(output.layout),
                      output.bitsPerPixel,
                      output.layout == idsp::PixelLayout::kPlanarYvu,
                      code.separatesFieldsOf != 0,
                      FieldsCodeOf(code.code),
                      facts.rawPixelFormat};
}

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
    std::vector<OutputFormat> list;
    for (const ToolFacts& facts : kToolFacts) list.push_back(ToolFormat(facts));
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
    for (int i = 3; i >= 0; --i) code = (code << 8) | static_cast<unsigned char>(text[i]);
    if (const OutputFormat* format = FindOutputFormat(code)) return format;
  }
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
    char* end = nullptr;
    const unsigned long long code = strtoull(text.c_str(), &end, 0);
    if (*end == '\0' && code <= 0xFFFFFFFFull) return FindOutputFormat(static_cast<uint32_t>(code));
  }
  return nullptr;
}

std::string CodeText(uint32_t code) {
  char text[16];
  if (IsFourCc(code)) {
    for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((code >> (8 * i)) & 0xFF);
    text[4] = '\0';
  } else {
    snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  }
  return text;
}

}  // namespace idsp_tool
