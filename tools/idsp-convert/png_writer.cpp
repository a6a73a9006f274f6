/*
 * Encodes RGB pictures as PNG files and builds the file name of a numbered frame from a pattern.
 * WritePng opens the file and hands it to EncodeAndClose, which runs whichever Encode was compiled
 * in, then flushes and closes. A failure after opening comes back as a reason; WritePng deletes
 * the file and puts the path before the reason. CheckPngPattern has to accept a pattern before
 * PatternPath expands it, because PatternPath does not check again.
 */
#include "png_writer.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <utility>
#include <vector>

#if IDSP_HAVE_LIBPNG
#include <png.h>
#endif

#include "output_file.h"

namespace idsp_tool {
namespace {

struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

#if IDSP_HAVE_LIBPNG

// libpng's own handlers print every error and warning; the tool reports a
// failure once, in its own words, so these only end the encoding.
void EndOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

bool Encode(FILE* file, int width, int height, const uint8_t* rgb, std::string* error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, EndOnError, IgnoreWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    *error = "out of memory";
    return false;
  }
  std::vector<png_const_bytep> rows(static_cast<size_t>(height));
  // Widening y before the multiplication keeps the byte offset out of int arithmetic.
  for (int y = 0; y < height; ++y) rows[y] = rgb + static_cast<size_t>(y) * width * 3;
  // EndOnError jumps back here from any libpng call below. The rows vector is built before this
  // point, so the jump skips no destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *error = ferror(file) ? WriteFailure(errno) : "libpng could not encode the picture";
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(height));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

#else

// Without libpng (the Windows build): a valid PNG whose image data is stored
// in uncompressed deflate blocks.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  // The register is inverted on entry and on exit, so passing an earlier result as crc continues
  // that checksum over more data.
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void PutBe32(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>* out, const char type[4], const std::vector<uint8_t>& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  // The checksum covers the type and the data but not the length, hence start is taken after the
  // length. An empty IEND chunk thus takes 12 bytes: length, type and checksum.
  PutBe32(out, Crc32(out->data() + start, out->size() - start));
}

bool Encode(FILE* file, int width, int height, const uint8_t* rgb, std::string* error) {
  std::vector<uint8_t> raw;  // filter byte 0, then the line
  const size_t lineBytes = static_cast<size_t>(width) * 3;
  raw.reserve((lineBytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb + y * lineBytes, rgb + (y + 1) * lineBytes);
  }
  std::vector<uint8_t> zlib = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  // The order matters: b adds the a that this byte has just updated. Both sums stay below 65521,
  // so they fit the 16-bit halves joined below.
  for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
  size_t at = 0;
  do {
    // A stored block has a 16-bit length, so longer data is split: 70000 bytes become blocks of
    // 65535 and 4465.
    const size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    zlib.push_back(at + n == raw.size() ? 1 : 0);  // the last block says so
    zlib.push_back(static_cast<uint8_t>(n)), zlib.push_back(static_cast<uint8_t>(n >> 8));
    // The length is followed by its complement, both low byte first. For n = 7 the four bytes are
    // 07 00 F8 FF.
    zlib.push_back(static_cast<uint8_t>(~n)), zlib.push_back(static_cast<uint8_t>(~n >> 8));
    zlib.insert(zlib.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
  } while (at < raw.size());
  // Unlike the block lengths, the closing checksum is stored high byte first.
  PutBe32(&zlib, (b << 16) | a);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBe32(&header, static_cast<uint32_t>(width));
  PutBe32(&header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  PutChunk(&png, "IHDR", header);
  PutChunk(&png, "IDAT", zlib);
  PutChunk(&png, "IEND", {});
  if (fwrite(png.data(), 1, png.size(), file) != png.size()) {
    *error = WriteFailure(errno);
    return false;
  }
  return true;
}

#endif

}  // namespace

namespace {

// Encodes and closes the opened file; false with the reason in *reason.
bool EncodeAndClose(File file, int width, int height, const uint8_t* rgb, std::string* reason) {
  // The file is owned by this function, so an early return closes it too, before WritePng removes
  // the path.
  if (!Encode(file.get(), width, height, rgb, reason)) return false;
  errno = 0;
  // Buffered bytes may reach the disk only now, so a full disk can first show here. The error is
  // saved before the close can overwrite errno.
  const bool flushed = fflush(file.get()) == 0 && ferror(file.get()) == 0;
  const int flushError = errno;
  errno = 0;
  // Releasing ownership keeps FileCloser from closing the file a second time.
  const bool closed = fclose(file.release()) == 0;
  if (!flushed || !closed) {
    *reason = WriteFailure(flushed ? errno : flushError);
    return false;
  }
  return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgb,
              std::string* error) {
  File file(fopen(path.c_str(), "wb"));
  if (!file) {
    *error = path + ": " + strerror(errno);
    return false;
  }
  std::string reason;
  if (!EncodeAndClose(std::move(file), width, height, rgb, &reason)) {
    // A partial or empty picture would pass for a frame: leave none.
    remove(path.c_str());
    *error = path + ": " + reason;
    return false;
  }
  return true;
}

bool CheckPngPattern(const std::string& pattern, bool* numbered, std::string* error) {
  *numbered = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      ++i;
      continue;
    }
    // Scans at most two width digits: %04d passes, while %123d stops at the 3 and is refused. A
    // second number is refused as well.
    size_t j = i + 1;
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i <= 2) ++j;
    if (j >= pattern.size() || pattern[j] != 'd' || *numbered) {
      *error = "--png pattern \"" + pattern +
               "\" may hold one frame number such as %04d and no other % but %%";
      return false;
    }
    *numbered = true;
    i = j;
  }
  return true;
}

std::string PatternPath(const std::string& pattern, int64_t number) {
  std::string path;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      path.push_back(pattern[i]);
      continue;
    }
    if (pattern[i + 1] == '%') {
      path.push_back('%');
      ++i;
      continue;
    }
    // A checked pattern has only digits between the % and this d. An empty width, as in %d, gives
    // 0 and so no padding.
    const size_t d = pattern.find('d', i);
    const int width = atoi(pattern.substr(i + 1, d - i - 1).c_str());
    std::string digits = std::to_string(number);
    // Pads but never cuts: with %04d, 7 becomes 0007 and 12345 stays whole.
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    path += digits;
    i = d;
  }
  return path;
}

}  // namespace idsp_tool
