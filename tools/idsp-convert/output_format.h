// The output formats the tool knows, and what it does with a converted frame:
// the buffer the converter writes into, the raw bytes written to a file, and
// an RGB picture of it for PNG previews.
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

// The buffer one converted frame goes into.
struct OutputBuffer {
  int width = 0;
  int height = 0;
  int32_t stride = 0;         // as the converter takes it: bytes (planar) or pixels
  bool deinterlaceLayout = false;  // planar: second chroma plane as the deinterlacing classes place it
  std::vector<uint8_t> bytes;
};

// Sizes *buffer for a frame, with room for converters that write whole blocks.
// deinterlaceLayout: whether the converter is a deinterlacing planar one.
void PrepareOutput(const OutputFormat& format, int width, int height, bool deinterlaceLayout,
                   OutputBuffer* buffer);

// Bytes of one raw output frame.
size_t RawFrameBytes(const OutputFormat& format, int width, int height);

// Appends the frame as raw bytes: planar as whole planes in the format's own
// order with (width + 1) / 2 x (height + 1) / 2 chroma; packed as lines without
// padding (YUY2 in whole pixel pairs). yuvOrder writes planar planes as Y, U, V
// whatever the format (for YUV4MPEG2).
void AppendRaw(const OutputFormat& format, const OutputBuffer& buffer, bool yuvOrder,
               std::vector<uint8_t>* out);

// An RGB picture (8 bits per channel, R G B, lines without padding) of the
// frame, for viewing: YUV outputs are converted with full-range BT.601
// coefficients, RGB outputs widened to 8 bits per channel.
void PreviewRgb(const OutputFormat& format, const OutputBuffer& buffer, std::vector<uint8_t>* rgb);

// The same colour conversion, for one pixel.
void YuvToRgb(int y, int u, int v, uint8_t* rgb);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_OUTPUT_FORMAT_H
