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

// One planar plane as the converter left it and as a file has it.
struct PlaneView {
  const uint8_t* start;
  ptrdiff_t pitch;
  int validWidth, validHeight;  // what the converter wrote
  int width, height;            // what a file holds
};

// Planes in the order Y, U, V.
void PlanarViews(const OutputFormat& format, const OutputBuffer& buffer, PlaneView views[3]) {
  const int w = buffer.width, h = buffer.height;
  const ptrdiff_t stride = buffer.stride;
  const ptrdiff_t lumaBytes = stride * h;
  const ptrdiff_t quarter =
      buffer.deinterlaceLayout ? (stride >> 1) * (h >> 1) : lumaBytes >> 2;
  const uint8_t* first = buffer.bytes.data() + lumaBytes;
  const uint8_t* second = first + quarter;
  views[0] = {buffer.bytes.data(), stride, w, h, w, h};
  const PlaneView firstView{first, stride >> 1, w >> 1, h >> 1, (w + 1) / 2, (h + 1) / 2};
  const PlaneView secondView{second, stride >> 1, w >> 1, h >> 1, (w + 1) / 2, (h + 1) / 2};
  views[1] = format.vBeforeU ? secondView : firstView;
  views[2] = format.vBeforeU ? firstView : secondView;
}

// A sample of a plane; the last row and column of a frame of odd size, which
// the planar converters do not write, repeat their neighbours (neutral 128
// where there is none).
uint8_t Sample(const PlaneView& view, int x, int y) {
  if (view.validWidth == 0 || view.validHeight == 0) return 128;
  if (x >= view.validWidth) x = view.validWidth - 1;
  if (y >= view.validHeight) y = view.validHeight - 1;
  return view.start[y * view.pitch + x];
}

void AppendPlane(const PlaneView& view, std::vector<uint8_t>* out) {
  for (int y = 0; y < view.height; ++y) {
    if (y < view.validHeight && view.width == view.validWidth) {
      const uint8_t* line = view.start + y * view.pitch;
      out->insert(out->end(), line, line + view.width);
      continue;
    }
    for (int x = 0; x < view.width; ++x) out->push_back(Sample(view, x, y));
  }
}

int BytesPerPixel(const OutputFormat& format) { return (format.bitsPerPixel + 1) / 8; }

size_t PackedLineBytes(const OutputFormat& format, int width) {
  if (format.layout == Layout::kYuy2) return static_cast<size_t>((width + 1) / 2) * 4;
  return static_cast<size_t>(width) * BytesPerPixel(format);
}

uint8_t Widen(unsigned value, int bits) {
  value <<= 8 - bits;
  return static_cast<uint8_t>(value | (value >> bits));
}

uint8_t Clamp8(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value); }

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

void PrepareOutput(const OutputFormat& format, int width, int height, bool deinterlaceLayout,
                   OutputBuffer* buffer) {
  buffer->width = width;
  buffer->height = height;
  buffer->deinterlaceLayout = deinterlaceLayout;
  // Lines padded to 32 pixels and one spare pair of lines: room for
  // converters that write whole blocks and line pairs.
  const size_t paddedWidth = (static_cast<size_t>(width) + 31) & ~size_t{31};
  const size_t lines = static_cast<size_t>(height) + 2;
  size_t bytes = 0;
  if (format.layout == Layout::kPlanar) {
    buffer->stride = static_cast<int32_t>(paddedWidth);
    bytes = paddedWidth * lines * 2;
  } else {
    buffer->stride = static_cast<int32_t>(paddedWidth);
    bytes = paddedWidth * BytesPerPixel(format) * lines;
  }
  if (buffer->bytes.size() != bytes) buffer->bytes.assign(bytes, 0);
}

size_t RawFrameBytes(const OutputFormat& format, int width, int height) {
  if (format.layout == Layout::kPlanar) {
    return static_cast<size_t>(width) * height +
           2 * static_cast<size_t>((width + 1) / 2) * ((height + 1) / 2);
  }
  return PackedLineBytes(format, width) * height;
}

void AppendRaw(const OutputFormat& format, const OutputBuffer& buffer, bool yuvOrder,
               std::vector<uint8_t>* out) {
  out->reserve(out->size() + RawFrameBytes(format, buffer.width, buffer.height));
  if (format.layout == Layout::kPlanar) {
    PlaneView views[3];
    PlanarViews(format, buffer, views);
    const bool swap = format.vBeforeU && !yuvOrder;
    AppendPlane(views[0], out);
    AppendPlane(views[swap ? 2 : 1], out);
    AppendPlane(views[swap ? 1 : 2], out);
    return;
  }
  const size_t lineBytes = PackedLineBytes(format, buffer.width);
  const size_t pitch = static_cast<size_t>(buffer.stride) * BytesPerPixel(format);
  for (int y = 0; y < buffer.height; ++y) {
    const uint8_t* line = buffer.bytes.data() + y * pitch;
    out->insert(out->end(), line, line + lineBytes);
  }
}

// Full-range BT.601, the colour model of the library's RGB converters, so a
// preview of planar or YUY2 output looks like the RGB output of the same frame.
void YuvToRgb(int y, int u, int v, uint8_t* rgb) {
  const int c = 256 * y + 128, d = u - 128, e = v - 128;
  rgb[0] = Clamp8((c + 359 * e) >> 8);
  rgb[1] = Clamp8((c - 88 * d - 183 * e) >> 8);
  rgb[2] = Clamp8((c + 454 * d) >> 8);
}

void PreviewRgb(const OutputFormat& format, const OutputBuffer& buffer, std::vector<uint8_t>* rgb) {
  const int w = buffer.width, h = buffer.height;
  rgb->resize(static_cast<size_t>(w) * h * 3);
  uint8_t* out = rgb->data();
  if (format.layout == Layout::kPlanar) {
    PlaneView views[3];
    PlanarViews(format, buffer, views);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x, out += 3) {
        YuvToRgb(Sample(views[0], x, y), Sample(views[1], x >> 1, y >> 1),
                 Sample(views[2], x >> 1, y >> 1), out);
      }
    }
    return;
  }
  const size_t pitch = static_cast<size_t>(buffer.stride) * BytesPerPixel(format);
  for (int y = 0; y < h; ++y) {
    const uint8_t* line = buffer.bytes.data() + y * pitch;
    for (int x = 0; x < w; ++x, out += 3) {
      if (format.layout == Layout::kYuy2) {
        const uint8_t* pair = line + 4 * (x >> 1);
        YuvToRgb(line[2 * x], pair[1], pair[3], out);
        continue;
      }
      const uint8_t* pixel = line + x * BytesPerPixel(format);
      const unsigned word = pixel[0] | (pixel[1] << 8);
      switch (format.bitsPerPixel) {
        case 16:
          out[0] = Widen(word >> 11, 5), out[1] = Widen((word >> 5) & 0x3F, 6),
          out[2] = Widen(word & 0x1F, 5);
          break;
        case 15:
          out[0] = Widen((word >> 10) & 0x1F, 5), out[1] = Widen((word >> 5) & 0x1F, 5),
          out[2] = Widen(word & 0x1F, 5);
          break;
        default:  // blue, green, red (and a fourth byte)
          out[0] = pixel[2], out[1] = pixel[1], out[2] = pixel[0];
          break;
      }
    }
  }
}

}  // namespace idsp_tool
