// The output formats the converters write, and the format codes a host asks
// for them by: the one list the factory, the benchmark and the tool read.
#ifndef IDSP_CORE_FORMATS_H
#define IDSP_CORE_FORMATS_H

#include <stdint.h>

#include "idsp/idsp.h"

namespace idsp {

// How an output frame lies in memory.
enum class PixelLayout : uint8_t {
  kPlanarYvu,  // planes Y, V, U, chroma subsampled 2 x 2
  kPlanarYuv,  // planes Y, U, V
  kYuy2,       // one plane, Y0 U Y1 V per pixel pair
  kRgb32,      // blue, green, red, fourth byte
  kRgb24,      // blue, green, red
  kRgb565,     // little-endian 16-bit words, red in the top 5 bits
  kRgb555,     // little-endian 16-bit words, the top bit unused
};

// One output format.
struct FormatDescriptor {
  const char* name;      // as a host names it
  uint32_t code;         // its format code, also the class ID of its plain converters
  PixelLayout layout;
  int32_t bitsPerPixel;  // 12 for the planar formats
  int32_t planeCount;
};

inline constexpr FormatDescriptor kYv12Output{"YV12", kFormatYv12, PixelLayout::kPlanarYvu, 12, 3};
inline constexpr FormatDescriptor kIyuvOutput{"IYUV", kFormatIyuv, PixelLayout::kPlanarYuv, 12, 3};
inline constexpr FormatDescriptor kYuy2Output{"YUY2", kFormatYuy2, PixelLayout::kYuy2, 16, 1};
inline constexpr FormatDescriptor kRgb32Output{"RGB32", kFormatRgb32, PixelLayout::kRgb32, 32, 1};
inline constexpr FormatDescriptor kRgb24Output{"RGB24", kFormatRgb24, PixelLayout::kRgb24, 24, 1};
inline constexpr FormatDescriptor kRgb565Output{"RGB565", kFormatRgb565, PixelLayout::kRgb565, 16,
                                                1};
inline constexpr FormatDescriptor kRgb555Output{"RGB555", kFormatRgb555, PixelLayout::kRgb555, 15,
                                                1};

constexpr bool IsPlanar(PixelLayout layout) {
  return layout == PixelLayout::kPlanarYvu || layout == PixelLayout::kPlanarYuv;
}

constexpr bool IsRgb(PixelLayout layout) {
  return layout == PixelLayout::kRgb32 || layout == PixelLayout::kRgb24 ||
         layout == PixelLayout::kRgb565 || layout == PixelLayout::kRgb555;
}

// Bytes of one pixel of a packed format (YUY2: a pixel pair's four over two).
constexpr int32_t PackedBytesPerPixel(const FormatDescriptor& format) {
  return (format.bitsPerPixel + 1) / 8;
}

// What a converter does on the way: copy (or pack) the frame, write each
// plane's two fields one after the other, deinterlace within the frame, or
// deinterlace motion-adaptively over the neighbouring frames (a kind only the
// image API's options ask for: CreateInstance's modes never reach it).
enum class ConverterKind : uint8_t { kPlain, kFields, kDeinterlacing, kAdaptive };

// A format code CreateInstance accepts, and the output it asks for.
struct FormatCode {
  const char* name;  // as a host names it
  uint32_t code;
  const FormatDescriptor* output;
  // For a field-separating code, the code of the plain frames it separates
  // (I420 for L420): such a code asks for the field-separating converters
  // whatever the mode. 0 for the others, whose mode picks plain or
  // deinterlacing.
  uint32_t separatesFieldsOf;
};

// Every accepted code: I420 and IYUV name the same output, and so do L420 and
// LYUV.
inline constexpr FormatCode kFormatCodes[] = {
    {"I420", kFormatI420, &kIyuvOutput, 0},
    {"IYUV", kFormatIyuv, &kIyuvOutput, 0},
    {"YV12", kFormatYv12, &kYv12Output, 0},
    {"L420", kFormatL420, &kIyuvOutput, kFormatI420},
    {"LYUV", kFormatLyuv, &kIyuvOutput, kFormatIyuv},
    {"\\V12", kFormatYv12Fields, &kYv12Output, kFormatYv12},
    {"RGB565", kFormatRgb565, &kRgb565Output, 0},
    {"RGB555", kFormatRgb555, &kRgb555Output, 0},
    {"RGB24", kFormatRgb24, &kRgb24Output, 0},
    {"RGB32", kFormatRgb32, &kRgb32Output, 0},
    {"YUY2", kFormatYuy2, &kYuy2Output, 0},
};

// The accepted code, or null.
constexpr const FormatCode* FindFormatCode(uint32_t code) {
  for (const FormatCode& format : kFormatCodes) {
    if (format.code == code) return &format;
  }
  return nullptr;
}

// The kind of converter a CreateInstance request for an accepted code asks
// for.
constexpr ConverterKind KindOf(const FormatCode& format, uint32_t mode) {
  if (format.separatesFieldsOf != 0) return ConverterKind::kFields;
  return mode == kModeDeinterlace ? ConverterKind::kDeinterlacing : ConverterKind::kPlain;
}

// Whether a code asks for converters of a kind: a field-separating code for
// the field-separating ones alone, any other code for every other kind.
constexpr bool Serves(const FormatCode& format, ConverterKind kind) {
  return (format.separatesFieldsOf != 0) == (kind == ConverterKind::kFields);
}

}  // namespace idsp

#endif  // IDSP_CORE_FORMATS_H
