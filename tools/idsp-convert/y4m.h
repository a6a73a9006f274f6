// Reading frames from a YUV4MPEG2 stream (4:2:0, 4:2:2 or 4:4:4) or from raw
// frames of any source the library takes, and writing 4:2:0 YUV4MPEG2. Every
// size is checked before anything is allocated, so a hostile header cannot
// make a buffer size overflow.
#ifndef IDSP_TOOLS_Y4M_H
#define IDSP_TOOLS_Y4M_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "byte_source.h"
#include "frame.h"

namespace idsp_tool {

// Frames larger than this are refused: width x height x 4 bytes of RGB output
// (plus line padding) stays well inside 32-bit sizes.
constexpr int kMaxDimension = 16384;
constexpr int64_t kMaxPixels = int64_t{1} << 27;
// A header line longer than this is refused rather than read on and on.
constexpr size_t kMaxHeaderLength = 4096;

struct StreamInfo {
  int width = 0;
  int height = 0;
  char interlace = 'p';            // p, t, b, m or ? as in the I tag
  std::string frameRate = "25:1";  // F tag
  std::string aspect = "0:0";      // A tag
  std::string colourSpace = "420jpeg";
  // The layout of the frames: the C tag's, or the raw input's.
  const idsp::SourceDescriptor* source = &idsp::kI420Source;
  // The X tags (comments and extensions such as XCOLORRANGE=LIMITED), each
  // as it came with its X, in their order: written out again as they are.
  std::vector<std::string> xTags;

  // Whether chroma rows alternate between the fields (interlaced or mixed).
  bool InterlacedChroma() const { return interlace == 't' || interlace == 'b' || interlace == 'm'; }
};

// Checks a frame size against the limits; on failure says why in *error.
bool CheckFrameSize(int64_t width, int64_t height, std::string* error);

// Bytes of one I420 frame in a file: width x height luma samples and two
// chroma planes of (width + 1) / 2 x (height + 1) / 2.
int64_t FrameBytes(int width, int height);

// Parses a stream header line (without its newline) into *info.
bool ParseY4mHeader(const std::string& line, StreamInfo* info, std::string* error);

enum class ReadStatus { kFrame, kEnd, kError };

class FrameReader {
 public:
  virtual ~FrameReader() = default;
  virtual const StreamInfo& info() const = 0;
  // Reads the next frame into *frame; on kError, *error says what is wrong.
  virtual ReadStatus Next(Frame* frame, std::string* error) = 0;
  // Bytes the stream header took and each frame takes, to estimate counts.
  virtual int64_t HeaderBytes() const = 0;
  virtual int64_t BytesPerFrame() const = 0;
};

class Y4mReader : public FrameReader {
 public:
  explicit Y4mReader(ByteSource& source) : source_(source) {}
  // Reads and checks the stream header; false with *error when it is bad.
  bool Open(std::string* error);
  const StreamInfo& info() const override { return info_; }
  ReadStatus Next(Frame* frame, std::string* error) override;
  int64_t HeaderBytes() const override { return headerBytes_; }
  int64_t BytesPerFrame() const override {
    return FrameBytes(*info_.source, info_.width, info_.height) + 6;
  }

 private:
  ByteSource& source_;
  StreamInfo info_;
  int64_t headerBytes_ = 0;
};

// Raw frames of one source (--input-format), planes one after another.
class RawFrameReader : public FrameReader {
 public:
  RawFrameReader(ByteSource& source, int width, int height,
                 const idsp::SourceDescriptor& layout = idsp::kI420Source);
  const StreamInfo& info() const override { return info_; }
  ReadStatus Next(Frame* frame, std::string* error) override;
  int64_t HeaderBytes() const override { return 0; }
  int64_t BytesPerFrame() const override {
    return FrameBytes(*info_.source, info_.width, info_.height);
  }

 private:
  ByteSource& source_;
  StreamInfo info_;
  bool readAny_ = false;  // a raw stream without a single frame is an error
};

// Parses "WxH" for --size.
bool ParseSize(const std::string& text, int* width, int* height, std::string* error);

// The F tag's N:D at twice the rate, reduced where that keeps it short
// ("25:1" gives "50:1", "30000:1001" "60000:1001", "50:2" "50:1"); an unknown
// rate (0:0) stays unknown.
std::string DoubledFrameRate(const std::string& rate);

// The source named on the command line (--input-format), "i420" to "uyvy" as
// the library's list names them; null when unknown.
const idsp::SourceDescriptor* FindSourceByName(const std::string& name);
// The source's name in upper case for messages ("NV12").
std::string SourceText(const idsp::SourceDescriptor& source);

// The stream of the 4:2:0 frames converted from info's frames. A 4:2:2 or
// 4:4:4 source is cut down by averaging each chroma row pair (and column
// pair), which sites the chroma centred between them: C420jpeg, and FFmpeg's
// XYSCSS tag rewritten to match. A 4:2:0 source keeps its C and X tags.
StreamInfo Converted420Stream(const StreamInfo& info);

// The stream header line (with its newline) for a 4:2:0 stream, its X tags last.
std::string Y4mHeader(const StreamInfo& info);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_Y4M_H
