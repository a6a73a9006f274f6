#include "y4m.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <vector>

namespace idsp_tool {
namespace {

constexpr char kSignature[] = "YUV4MPEG2";
constexpr char kFrameMarker[] = "FRAME";

// The 4:2:0 colour spaces beside the sources' own tags ("420"): the same
// samples, their chroma sited differently.
constexpr const char* kSitedColourSpaces420[] = {"420jpeg", "420paldv", "420mpeg2"};
// The C tag of converted 4:2:0 frames whose chroma rows (and columns) were
// averaged in pairs: centred between them.
constexpr char kCentredColourSpace420[] = "420jpeg";
// FFmpeg's extension tag repeating the colour space, in upper case.
constexpr char kFfmpegColourSpaceTag[] = "XYSCSS=";

// The source of a C tag's value, or null for one the library does not take.
const idsp::SourceDescriptor* SourceOfColourSpace(const std::string& value) {
  for (const char* space : kSitedColourSpaces420) {
    if (value == space) return &idsp::kI420Source;
  }
  for (const idsp::SourceDescriptor* source : idsp::kSources) {
    if (*source->y4mColourSpace != '\0' && value == source->y4mColourSpace) return source;
  }
  return nullptr;
}

// "420jpeg, 420paldv, 420mpeg2, 420, 422, 444": the C tags read.
std::string KnownColourSpaces() {
  std::string text;
  for (const char* space : kSitedColourSpaces420) text += std::string(text.empty() ? "" : ", ") + space;
  for (const idsp::SourceDescriptor* source : idsp::kSources) {
    if (*source->y4mColourSpace != '\0') text += std::string(", ") + source->y4mColourSpace;
  }
  return text;
}

std::string UpperCase(std::string text) {
  for (char& letter : text) letter = static_cast<char>(toupper(static_cast<unsigned char>(letter)));
  return text;
}

// Text from the input as it may appear in a message: at most 16 characters,
// anything unprintable shown as '?'.
std::string Quoted(const std::string& text) {
  std::string shown = "\"";
  for (size_t i = 0; i < text.size() && i < 16; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    shown.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
  }
  if (text.size() > 16) shown += "...";
  return shown + "\"";
}

std::string NotY4m(const std::string& line) {
  return "not a YUV4MPEG2 stream (it starts with " + Quoted(line.substr(0, line.find(' '))) +
         "; for raw frames give --size WxH, and --input-format unless they are I420)";
}

// A decimal number of at most nine digits, nothing else.
bool ParseCount(const std::string& text, int64_t* value) {
  if (text.empty() || text.size() > 9) return false;
  int64_t result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  *value = result;
  return true;
}

// "N:D" with two counts, stored in *numerator and *denominator.
bool ParseRatio(const std::string& text, int64_t* numerator, int64_t* denominator) {
  const size_t colon = text.find(':');
  return colon != std::string::npos && ParseCount(text.substr(0, colon), numerator) &&
         ParseCount(text.substr(colon + 1), denominator);
}

// The position of the first control byte (below 0x20, or 0x7F) in text, or
// npos. Bytes from 0x80 up are text of some encoding and pass.
size_t FindControlByte(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return i;
  }
  return std::string::npos;
}

// Checks the value of an F or A tag. A frame rate needs both counts non-zero
// (frame times are computed from it); an aspect ratio of 0:0 means "unknown".
bool CheckRatioTag(char tag, const std::string& value, std::string* error) {
  const std::string name = tag == 'F' ? "frame rate" : "aspect ratio";
  int64_t numerator = 0, denominator = 0;
  if (!ParseRatio(value, &numerator, &denominator)) {
    *error = name + " " + Quoted(value) + " is not N:D";
    return false;
  }
  if (tag == 'F' && (numerator == 0 || denominator == 0)) {
    *error = name + " " + Quoted(value) + " has a zero numerator or denominator";
    return false;
  }
  return true;
}

// Reads one line up to its newline. Distinguishes the end of the input before
// the first byte (kEnd) from a line cut short or too long (kError).
ReadStatus ReadLine(ByteSource& source, std::string* line, const char* what,
                    std::string* error) {
  line->clear();
  uint8_t byte = 0;
  while (source.Read(&byte, 1) == 1) {
    if (byte == '\n') return ReadStatus::kFrame;
    if (line->size() >= kMaxHeaderLength) {
      *error = std::string(what) + " longer than " + std::to_string(kMaxHeaderLength) +
               " bytes (no newline)";
      return ReadStatus::kError;
    }
    line->push_back(static_cast<char>(byte));
  }
  if (source.Failed()) {
    *error = source.FailureText() + " (in the " + what + ")";
    return ReadStatus::kError;
  }
  if (line->empty()) return ReadStatus::kEnd;
  *error = std::string(what) + " cut short (no newline)";
  return ReadStatus::kError;
}

// Reads the planes of one frame, each line with its own size, into the
// frame's layout.
ReadStatus ReadPlanes(ByteSource& source, Frame* frame, bool partialIsEnd, std::string* error) {
  const int64_t expected = FrameBytes(frame->source(), frame->width(), frame->height());
  int64_t got = 0;
  auto readPlane = [&](int plane) {
    const int rows = frame->rows(plane);
    const int32_t rowBytes = frame->rowBytes(plane);
    if (rows > 1 && frame->planePitch(plane) == rowBytes) {
      // Rows without gaps: the plane in one read.
      const size_t bytes = static_cast<size_t>(rows) * rowBytes;
      const size_t n = source.Read(frame->Line(plane, 0), bytes);
      got += static_cast<int64_t>(n);
      return n == bytes;
    }
    for (int r = 0; r < rows; ++r) {
      const size_t n = source.Read(frame->Line(plane, r), static_cast<size_t>(rowBytes));
      got += static_cast<int64_t>(n);
      if (n != static_cast<size_t>(rowBytes)) return false;
    }
    return true;
  };
  bool complete = true;
  for (int plane = 0; plane < frame->planeCount() && complete; ++plane) complete = readPlane(plane);
  if (complete) return ReadStatus::kFrame;
  if (source.Failed()) {
    *error = source.FailureText();
    return ReadStatus::kError;
  }
  if (got == 0 && partialIsEnd) return ReadStatus::kEnd;
  *error = "truncated: " + std::to_string(got) + " of " + std::to_string(expected) +
           " bytes of frame data";
  return ReadStatus::kError;
}

}  // namespace

size_t MemorySource::Read(uint8_t* out, size_t size) {
  const size_t n = size < size_ - position_ ? size : size_ - position_;
  if (n != 0) memcpy(out, data_ + position_, n);
  position_ += n;
  return n;
}

bool CheckFrameSize(int64_t width, int64_t height, std::string* error) {
  if (width < 1 || width > kMaxDimension) {
    *error = "width " + std::to_string(width) + " out of range 1.." + std::to_string(kMaxDimension);
    return false;
  }
  if (height < 1 || height > kMaxDimension) {
    *error = "height " + std::to_string(height) + " out of range 1.." +
             std::to_string(kMaxDimension);
    return false;
  }
  if (width * height > kMaxPixels) {
    *error = "frame " + std::to_string(width) + "x" + std::to_string(height) + " has more than " +
             std::to_string(kMaxPixels) + " pixels";
    return false;
  }
  return true;
}

int64_t FrameBytes(int width, int height) { return FrameBytes(idsp::kI420Source, width, height); }

bool ParseY4mHeader(const std::string& line, StreamInfo* info, std::string* error) {
  StreamInfo parsed;
  int64_t width = -1, height = -1;
  size_t position = 0;
  bool first = true;
  while (position <= line.size()) {
    size_t end = line.find(' ', position);
    if (end == std::string::npos) end = line.size();
    const std::string token = line.substr(position, end - position);
    position = end + 1;
    if (first) {
      if (token != kSignature) {
        *error = NotY4m(line);
        return false;
      }
      first = false;
      continue;
    }
    if (token.empty()) continue;
    // A tag is copied into the output header, so it must be text; a token
    // that starts with a control byte is no tag at all (refused below).
    const size_t control = FindControlByte(token);
    if (control != std::string::npos && control > 0) {
      char byte[8];
      snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(token[control]));
      *error = "tag " + Quoted(token) + " holds a control byte (" + byte + ")";
      return false;
    }
    const std::string value = token.substr(1);
    switch (token[0]) {
      case 'W':
      case 'H': {
        int64_t count = 0;
        if (!ParseCount(value, &count)) {
          *error = std::string(token[0] == 'W' ? "width" : "height") + " " + Quoted(value) +
                   " is not a number in range";
          return false;
        }
        (token[0] == 'W' ? width : height) = count;
        break;
      }
      case 'F':
      case 'A':
        if (!CheckRatioTag(token[0], value, error)) return false;
        (token[0] == 'F' ? parsed.frameRate : parsed.aspect) = value;
        break;
      case 'I':
        if (value.size() != 1 || strchr("ptbm?", value[0]) == nullptr) {
          *error = "interlace tag " + Quoted(token) + " is not one of Ip It Ib Im I?";
          return false;
        }
        parsed.interlace = value[0];
        break;
      case 'C': {
        const idsp::SourceDescriptor* source = SourceOfColourSpace(value);
        if (source == nullptr) {
          *error = "colour space " + Quoted(token) +
                   " is not 4:2:0, 4:2:2 or 4:4:4 with 8-bit samples (" + KnownColourSpaces() +
                   "); convert it first, e.g. ffmpeg -i IN -pix_fmt yuv420p -f yuv4mpegpipe -";
          return false;
        }
        parsed.colourSpace = value;
        parsed.source = source;
        break;
      }
      case 'X':
        parsed.xTags.push_back(token);
        break;
      default:
        *error = "unknown tag " + Quoted(token);
        return false;
    }
  }
  if (first) {
    *error = "empty header";
    return false;
  }
  if (width < 0) {
    *error = "no width (W tag)";
    return false;
  }
  if (height < 0) {
    *error = "no height (H tag)";
    return false;
  }
  if (!CheckFrameSize(width, height, error)) return false;
  parsed.width = static_cast<int>(width);
  parsed.height = static_cast<int>(height);
  *info = parsed;
  return true;
}

bool Y4mReader::Open(std::string* error) {
  std::string line;
  const ReadStatus status = ReadLine(source_, &line, "stream header", error);
  if (status == ReadStatus::kEnd) {
    *error = "empty input (no YUV4MPEG2 header)";
    return false;
  }
  if (status == ReadStatus::kError) {
    // Binary data without a newline is no Y4M at all: say so first.
    if (!source_.Failed() && line.compare(0, strlen(kSignature), kSignature) != 0) {
      *error = NotY4m(line);
    }
    return false;
  }
  headerBytes_ = static_cast<int64_t>(line.size()) + 1;
  return ParseY4mHeader(line, &info_, error);
}

ReadStatus Y4mReader::Next(Frame* frame, std::string* error) {
  std::string line;
  const ReadStatus status = ReadLine(source_, &line, "frame header", error);
  if (status != ReadStatus::kFrame) return status;
  // "FRAME", then optional parameters that change nothing here.
  if (line.compare(0, strlen(kFrameMarker), kFrameMarker) != 0 ||
      (line.size() > strlen(kFrameMarker) && line[strlen(kFrameMarker)] != ' ')) {
    *error = "bad frame header " + Quoted(line) + " (expected FRAME)";
    return ReadStatus::kError;
  }
  frame->Resize(*info_.source, info_.width, info_.height);
  return ReadPlanes(source_, frame, false, error);
}

RawFrameReader::RawFrameReader(ByteSource& source, int width, int height,
                               const idsp::SourceDescriptor& layout)
    : source_(source) {
  info_.width = width;
  info_.height = height;
  info_.source = &layout;
}

ReadStatus RawFrameReader::Next(Frame* frame, std::string* error) {
  frame->Resize(*info_.source, info_.width, info_.height);
  const ReadStatus status = ReadPlanes(source_, frame, true, error);
  // A stream header where raw frames were promised: the size is the header's.
  const size_t signature = strlen(kSignature);
  if (status == ReadStatus::kFrame && !readAny_ &&
      frame->rowBytes(0) >= static_cast<int32_t>(signature) &&
      memcmp(frame->Line(0, 0), kSignature, signature) == 0) {
    *error = "this is a YUV4MPEG2 stream, not raw " + SourceText(*info_.source) +
             ": leave out --size";
    return ReadStatus::kError;
  }
  if (status == ReadStatus::kEnd && !readAny_) {
    *error = "empty input (no " + SourceText(*info_.source) + " frame)";
    return ReadStatus::kError;
  }
  readAny_ = true;
  return status;
}

bool ParseSize(const std::string& text, int* width, int* height, std::string* error) {
  const size_t x = text.find_first_of("xX");
  int64_t w = 0, h = 0;
  if (x == std::string::npos || !ParseCount(text.substr(0, x), &w) ||
      !ParseCount(text.substr(x + 1), &h)) {
    *error = "size " + Quoted(text) + " is not WxH";
    return false;
  }
  if (!CheckFrameSize(w, h, error)) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

std::string DoubledFrameRate(const std::string& rate) {
  int64_t numerator = 0, denominator = 0;
  if (!ParseRatio(rate, &numerator, &denominator) || numerator == 0) return rate;
  if (denominator % 2 == 0) {
    denominator /= 2;
  } else {
    numerator *= 2;
  }
  return std::to_string(numerator) + ":" + std::to_string(denominator);
}

const idsp::SourceDescriptor* FindSourceByName(const std::string& name) {
  for (const idsp::SourceDescriptor* source : idsp::kSources) {
    if (name == source->name) return source;
  }
  return nullptr;
}

std::string SourceText(const idsp::SourceDescriptor& source) { return UpperCase(source.name); }

StreamInfo Converted420Stream(const StreamInfo& info) {
  StreamInfo converted = info;
  if (info.source->siting == idsp::ChromaSiting::k420) return converted;
  converted.source = &idsp::kI420Source;
  converted.colourSpace = kCentredColourSpace420;
  for (std::string& tag : converted.xTags) {
    if (tag.compare(0, strlen(kFfmpegColourSpaceTag), kFfmpegColourSpaceTag) == 0) {
      tag = kFfmpegColourSpaceTag + UpperCase(converted.colourSpace);
    }
  }
  return converted;
}

std::string Y4mHeader(const StreamInfo& info) {
  std::string header = std::string(kSignature) + " W" + std::to_string(info.width) + " H" +
                       std::to_string(info.height) + " F" + info.frameRate + " I" +
                       info.interlace + " A" + info.aspect + " C" + info.colourSpace;
  for (const std::string& tag : info.xTags) header += " " + tag;
  return header + "\n";
}

}  // namespace idsp_tool
