// Where converted frames go: a file or standard output, with every write, the
// flush and the close checked, so that a full disk or a closed pipe is an
// error rather than a short file and a success.
#ifndef IDSP_TOOLS_OUTPUT_FILE_H
#define IDSP_TOOLS_OUTPUT_FILE_H

#include <stddef.h>
#include <stdio.h>

#include <string>

#include "output_frame.h"

namespace idsp_tool {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Opens path for writing ("-": standard output); false with *error on failure.
  bool Open(const std::string& path, std::string* error);
  bool IsOpen() const { return file_ != nullptr; }
  // "standard output" or the path, for messages.
  const std::string& name() const { return name_; }

  // Writes size bytes; false once any write has failed (the reason is in error()).
  bool Write(const void* data, size_t size);
  // Flushes and closes; false when this or any earlier write failed.
  bool Close();

  // Why the first failed write failed: "write failed: No space left on device".
  const std::string& error() const { return error_; }

 private:
  bool Fail();

  FILE* file_ = nullptr;
  bool isStandardOutput_ = false;
  std::string name_;
  std::string error_;
};

// Writes the frame's planes, each as a file holds it (yuvOrder: Y, U, V
// whatever the format); false when a write fails.
bool WriteFrame(const OutputFrame& frame, bool yuvOrder, OutputFile* file);

// "write failed: " and the reason errno gives.
std::string WriteFailure(int errorNumber);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_OUTPUT_FILE_H
