// Where the tool's input bytes come from: a file, standard input, or memory.
#ifndef IDSP_TOOLS_BYTE_SOURCE_H
#define IDSP_TOOLS_BYTE_SOURCE_H

#include <stddef.h>
#include <stdint.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <string>

namespace idsp_tool {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to size bytes; fewer only at the end of the input or on an error.
  virtual size_t Read(uint8_t* out, size_t size) = 0;
  // True when the last short read was an error rather than the end.
  virtual bool Failed() const { return false; }
  // Why it failed: "read error: Is a directory".
  virtual std::string FailureText() const { return "read error"; }
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(FILE* file) : file_(file) {}
  size_t Read(uint8_t* out, size_t size) override {
    errno = 0;
    const size_t n = fread(out, 1, size, file_);
    if (n != size && ferror(file_) && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
    return n;
  }
  bool Failed() const override { return ferror(file_) != 0; }
  std::string FailureText() const override {
    return std::string("read error: ") + strerror(failure_ != 0 ? failure_ : EIO);
  }

 private:
  FILE* file_;
  int failure_ = 0;  // errno of the first failed read
};

class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Read(uint8_t* out, size_t size) override;

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_BYTE_SOURCE_H
