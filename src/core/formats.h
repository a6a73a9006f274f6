// The output formats the converters write, and the format codes a host asks
// for them by: the one list the factory, the benchmark and the tool read.
#ifndef IDSP_CORE_FORMATS_H
#define IDSP_CORE_FORMATS_H

#include <stdint.h>

#include "idsp/idsp.h"

namespace idsp {

// How an output frame lies in memory: its planes, and for packed RGB which
// channel each byte or bit field of a pixel holds (RgbLayout).
enum class PixelLayout : uint8_t {
  kPlanarYvu,  // planes Y, V, U, chroma subsampled 2 x 2
  kPlanarYuv,  // planes Y, U, V
  kYuy2,       // one plane, Y0 U Y1 V per pixel pair
  kRgb,        // one plane of RGB pixels, as the format's RgbLayout says
};

// What a byte of an RGB pixel, or a bit field of its word, holds.
enum class Channel : uint8_t { kBlue, kGreen, kRed, kFill };

// What the byte of a pixel that holds no channel gets.
enum class Fill : uint8_t {
  kNone,  // every byte holds a channel; the spare bits of a word are 0
  // A free byte ("X"): the scalar classes leave it as it was, the SIMD
  // classes and the standard colour models write 0, and whole frames of
  // the image API hold 0 there.
  kFree,
  // An alpha byte: every writer of every class writes 255 there, and whole
  // frames of the image API keep it.
  kOpaque,
};

// A channel of a packed word: the top `bits` bits of its 8-bit value, from
// bit `shift` of the word.
struct WordField {
  int32_t shift;
  int32_t bits;
};

// One RGB pixel layout: every writer of RGB pixels (the scalar pixel writer,
// the standard models' writer, the SIMD layouts, the image API's
// completions, the tool's previews) reads it, so that a layout is told from
// another only by what it holds. Made by BytePixels or WordPixels below.
struct RgbLayout {
  int32_t bytesPerPixel;
  // Byte-aligned pixels: the channel of each byte, in memory order (the
  // bytes past bytesPerPixel unused), and the byte of blue, green and red
  // and of the free byte (-1 for none). Words: kFill and -1 throughout.
  Channel bytes[4];
  int32_t channelByte[3];
  int32_t freeByte;
  // Pixels that are little-endian 16-bit words of bit fields, and the fields.
  bool packedWord;
  WordField blue, green, red;
  Fill fill;
};

// A byte-aligned layout whose bytes hold the channels in the order given.
constexpr RgbLayout BytePixels(int32_t bytesPerPixel, Channel first, Channel second,
                               Channel third, Channel fourth = Channel::kFill) {
  RgbLayout layout{bytesPerPixel, {first, second, third, fourth}, {-1, -1, -1}, -1, false,
                   {},            {},                             {},           Fill::kNone};
  for (int32_t i = 0; i < bytesPerPixel; ++i) {
    if (layout.bytes[i] == Channel::kFill) {
      layout.freeByte = i;
      layout.fill = Fill::kFree;
    } else {
      layout.channelByte[static_cast<int>(layout.bytes[i])] = i;
    }
  }
  return layout;
}

// A four-byte layout whose byte that holds no channel is alpha, 255.
constexpr RgbLayout OpaquePixels(Channel first, Channel second, Channel third, Channel fourth) {
  RgbLayout layout = BytePixels(4, first, second, third, fourth);
  layout.fill = Fill::kOpaque;
  return layout;
}

// A layout of 16-bit words with the channels' fields.
constexpr RgbLayout WordPixels(WordField blue, WordField green, WordField red) {
  return {2,     {Channel::kFill, Channel::kFill, Channel::kFill, Channel::kFill},
          {-1, -1, -1}, -1, true, blue, green, red, Fill::kNone};
}

inline constexpr RgbLayout kBgrxPixels =
    BytePixels(4, Channel::kBlue, Channel::kGreen, Channel::kRed, Channel::kFill);
inline constexpr RgbLayout kBgraPixels =
    OpaquePixels(Channel::kBlue, Channel::kGreen, Channel::kRed, Channel::kFill);
inline constexpr RgbLayout kRgbaPixels =
    OpaquePixels(Channel::kRed, Channel::kGreen, Channel::kBlue, Channel::kFill);
inline constexpr RgbLayout kArgbPixels =
    OpaquePixels(Channel::kFill, Channel::kRed, Channel::kGreen, Channel::kBlue);
inline constexpr RgbLayout kAbgrPixels =
    OpaquePixels(Channel::kFill, Channel::kBlue, Channel::kGreen, Channel::kRed);
inline constexpr RgbLayout kBgrPixels =
    BytePixels(3, Channel::kBlue, Channel::kGreen, Channel::kRed);
inline constexpr RgbLayout kRgbPixels =
    BytePixels(3, Channel::kRed, Channel::kGreen, Channel::kBlue);
inline constexpr RgbLayout k565Words = WordPixels({0, 5}, {5, 6}, {11, 5});
inline constexpr RgbLayout k555Words = WordPixels({0, 5}, {5, 5}, {10, 5});

// The byte of a byte-aligned pixel that holds channel, or -1.
constexpr int32_t ByteOf(const RgbLayout& layout, Channel channel) {
  return channel == Channel::kFill ? layout.freeByte
                                   : layout.channelByte[static_cast<int>(channel)];
}

// The value every writer puts in an opaque layout's alpha byte.
constexpr uint8_t kOpaqueAlpha = 255;

// Whether whole frames of the image API complete the layout's free bytes
// where a class leaves them.
constexpr bool HasFreeBytes(const RgbLayout& layout) {
  return layout.fill == Fill::kFree && ByteOf(layout, Channel::kFill) >= 0;
}

// One output format.
struct FormatDescriptor {
  const char* name;  // as a host names it
  uint32_t code;     // its format code, also the class ID of its plain converters
  PixelLayout layout;
  const RgbLayout* rgb;  // the pixel layout of RGB output, null for the others
  // The bits a pixel takes as hosts count them (12 for the planar formats,
  // 15 for 5-5-5): the RGB classes' bitsPerPixel. Never the way to tell
  // layouts apart: rgb is.
  int32_t bitsPerPixel;
  int32_t planeCount;
  // Its names in GStreamer's caps and FFmpeg's pixel formats ("" where the
  // other library has none).
  const char* gstreamerName;
  const char* ffmpegName;
};

inline constexpr FormatDescriptor kYv12Output{
    "YV12", kFormatYv12, PixelLayout::kPlanarYvu, nullptr, 12, 3, "YV12", ""};
inline constexpr FormatDescriptor kIyuvOutput{
    "IYUV", kFormatIyuv, PixelLayout::kPlanarYuv, nullptr, 12, 3, "I420", "yuv420p"};
inline constexpr FormatDescriptor kYuy2Output{
    "YUY2", kFormatYuy2, PixelLayout::kYuy2, nullptr, 16, 1, "YUY2", "yuyv422"};
inline constexpr FormatDescriptor kRgb32Output{
    "RGB32", kFormatRgb32, PixelLayout::kRgb, &kBgrxPixels, 32, 1, "BGRx", "bgr0"};
inline constexpr FormatDescriptor kRgb24Output{
    "RGB24", kFormatRgb24, PixelLayout::kRgb, &kBgrPixels, 24, 1, "BGR", "bgr24"};
inline constexpr FormatDescriptor kBgraOutput{
    "BGRA", kFormatBgra, PixelLayout::kRgb, &kBgraPixels, 32, 1, "BGRA", "bgra"};
inline constexpr FormatDescriptor kRgbaOutput{
    "RGBA", kFormatRgba, PixelLayout::kRgb, &kRgbaPixels, 32, 1, "RGBA", "rgba"};
inline constexpr FormatDescriptor kArgbOutput{
    "ARGB", kFormatArgb, PixelLayout::kRgb, &kArgbPixels, 32, 1, "ARGB", "argb"};
inline constexpr FormatDescriptor kAbgrOutput{
    "ABGR", kFormatAbgr, PixelLayout::kRgb, &kAbgrPixels, 32, 1, "ABGR", "abgr"};
// Named Rgb888 in the lists, so that its classes (CRgb888Converter) are
// told from CRgbConverter, the scalar class RGB32 and RGB24 share.
inline constexpr FormatDescriptor kRgb888Output{
    "RGB", kFormatRgb, PixelLayout::kRgb, &kRgbPixels, 24, 1, "RGB", "rgb24"};
inline constexpr FormatDescriptor kRgb565Output{
    "RGB565", kFormatRgb565, PixelLayout::kRgb, &k565Words, 16, 1, "RGB16", "rgb565le"};
inline constexpr FormatDescriptor kRgb555Output{
    "RGB555", kFormatRgb555, PixelLayout::kRgb, &k555Words, 15, 1, "RGB15", "rgb555le"};

constexpr bool IsPlanar(PixelLayout layout) {
  return layout == PixelLayout::kPlanarYvu || layout == PixelLayout::kPlanarYuv;
}

constexpr bool IsRgb(PixelLayout layout) { return layout == PixelLayout::kRgb; }

// Bytes of one pixel of a packed format (YUY2: a pixel pair's four over two).
constexpr int32_t PackedBytesPerPixel(const FormatDescriptor& format) {
  return format.rgb != nullptr ? format.rgb->bytesPerPixel : 2;
}

// What a converter does on the way: copy (or pack) the frame, write each
// plane's two fields one after the other, deinterlace within the frame, or
// deinterlace motion-adaptively over the neighbouring frames (a kind only the
// image API's options ask for: CreateInstance's modes never reach it).
enum class ConverterKind : uint8_t { kPlain, kFields, kDeinterlacing, kAdaptive };

// The class ID of the converters of an output and kind: the output code with
// its low byte (a FourCC's first character) raised by 2 for the blend
// deinterlacer, 3 for field separation and 4 for the adaptive deinterlacer,
// or for the codes that are no FourCC (the DirectShow RGB subtypes) by 0x20,
// 0x30 and 0x40. include/idsp/idsp.h states the rule for hosts.
constexpr bool IsFourCc(uint32_t code) {
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t c = (code >> shift) & 0xFF;
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

constexpr uint32_t ClassIdOf(const FormatDescriptor& output, ConverterKind kind) {
  const uint32_t step = IsFourCc(output.code) ? 1 : 0x10;
  switch (kind) {
    case ConverterKind::kPlain: return output.code;
    case ConverterKind::kDeinterlacing: return output.code + 2 * step;
    case ConverterKind::kFields: return output.code + 3 * step;
    case ConverterKind::kAdaptive: return output.code + 4 * step;
  }
  return output.code;
}

static_assert(ClassIdOf(kYv12Output, ConverterKind::kDeinterlacing) == kClassYv12Deint &&
                  ClassIdOf(kIyuvOutput, ConverterKind::kDeinterlacing) == kClassIyuvDeint &&
                  ClassIdOf(kYuy2Output, ConverterKind::kDeinterlacing) == kClassYuy2Deint &&
                  ClassIdOf(kRgb565Output, ConverterKind::kDeinterlacing) == kClassRgb565Deint &&
                  ClassIdOf(kRgb555Output, ConverterKind::kDeinterlacing) == kClassRgb555Deint &&
                  ClassIdOf(kRgb24Output, ConverterKind::kDeinterlacing) == kClassRgb24Deint &&
                  ClassIdOf(kRgb32Output, ConverterKind::kDeinterlacing) == kClassRgb32Deint &&
                  ClassIdOf(kYv12Output, ConverterKind::kFields) == kFormatYv12Fields &&
                  ClassIdOf(kIyuvOutput, ConverterKind::kFields) == kFormatLyuv,
              "the class IDs hosts know follow the rule");

// The outputs by the names their classes are named by (CYv12Converter,
// CRgb565DeintConverterSse2), each as X(Name, ...) with its descriptor
// k<Name>Output: every output, the RGB layouts among them, and the RGB
// layouts whose scalar classes are their own (the 32- and 24-bit layouts
// share CRgbConverter and CRgbDeintConverter, as hosts have always had them).
// A new RGB layout is a line in the first two lists and the third.
#define IDSP_OUTPUTS(X, ...) \
  X(Yv12, __VA_ARGS__) X(Iyuv, __VA_ARGS__) X(Yuy2, __VA_ARGS__) IDSP_RGB_LAYOUTS(X, __VA_ARGS__)
#define IDSP_RGB_LAYOUTS(X, ...) \
  X(Rgb32, __VA_ARGS__) X(Rgb24, __VA_ARGS__) X(Rgb565, __VA_ARGS__) X(Rgb555, __VA_ARGS__) \
  X(Bgra, __VA_ARGS__) X(Rgba, __VA_ARGS__) X(Argb, __VA_ARGS__) X(Abgr, __VA_ARGS__)    \
  X(Rgb888, __VA_ARGS__)
#define IDSP_RGB_LAYOUTS_WITH_OWN_SCALAR(X, ...)                                         \
  X(Rgb565, __VA_ARGS__) X(Rgb555, __VA_ARGS__) X(Bgra, __VA_ARGS__) X(Rgba, __VA_ARGS__) \
  X(Argb, __VA_ARGS__) X(Abgr, __VA_ARGS__) X(Rgb888, __VA_ARGS__)

// Every output, in the library's order (the tool and the element order their lists
// by rules of their own, from this one).
#define IDSP_OUTPUT_ADDRESS(Name, ...) &k##Name##Output,
inline constexpr const FormatDescriptor* kOutputs[] = {IDSP_OUTPUTS(IDSP_OUTPUT_ADDRESS)};
#undef IDSP_OUTPUT_ADDRESS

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
    {"BGRA", kFormatBgra, &kBgraOutput, 0},
    {"RGBA", kFormatRgba, &kRgbaOutput, 0},
    {"ARGB", kFormatArgb, &kArgbOutput, 0},
    {"ABGR", kFormatAbgr, &kAbgrOutput, 0},
    {"RGB", kFormatRgb, &kRgb888Output, 0},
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
