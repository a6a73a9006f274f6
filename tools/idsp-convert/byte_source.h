// Where the tool's input bytes come from: a file, standard input, or memory.
#ifndef IDSP_TOOLS_BYTE_SOURCE_H
#define IDSP_TOOLS_BYTE_SOURCE_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

namespace idsp_tool {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to size bytes; fewer only at the end of the input or on an error.
  virtual size_t Read(uint8_t* out, size_t size) = 0;
  // True when the last short read was an error rather than the end.
  virtual bool Failed() const { return false; }
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(FILE* file) : file_(file) {}
  size_t Read(uint8_t* out, size_t size) override { return fread(out, 1, size, file_); }
  bool Failed() const override { return ferror(file_) != 0; }

 private:
  FILE* file_;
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
