/*
 * Writes frames to a file or to standard output and remembers the first failure. Open comes first,
 * WriteFrame then passes each plane to Write, and Close gives the final verdict, since buffered
 * data may fail only when flushed. Once error_ is set, Write refuses further data.
 */
#include "output_file.h"

#include <errno.h>
#include <string.h>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <winerror.h>
#endif

namespace idsp_tool {

std::string WriteFailure(int errorNumber) {
#if defined(_WIN32)
  // The C runtime reports a write to a pipe whose reader has gone as EINVAL
  // (ERROR_NO_DATA has no errno of its own); say what POSIX systems say.
  if (_doserrno == ERROR_NO_DATA || _doserrno == ERROR_BROKEN_PIPE) errorNumber = EPIPE;
#endif
  return std::string("write failed: ") +
         (errorNumber != 0 ? strerror(errorNumber) : "unknown error");
}

OutputFile::~OutputFile() {
  // The result of fclose is lost here, so only Close can report a late failure.
  if (file_ != nullptr && !isStandardOutput_) fclose(file_);
}

bool OutputFile::Open(const std::string& path, std::string* error) {
  isStandardOutput_ = path == "-";
  name_ = isStandardOutput_ ? "standard output" : path;
  file_ = isStandardOutput_ ? stdout : fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    *error = strerror(errno);
    return false;
  }
#if defined(_WIN32)
  _setmode(_fileno(file_), _O_BINARY);
#endif
  // Frames are large: a larger buffer means fewer system calls.
  setvbuf(file_, nullptr, _IOFBF, size_t{1} << 20);
  return true;
}

bool OutputFile::Fail() {
  // Keeps the first cause. errno must still be that of the failed call.
  if (error_.empty()) error_ = WriteFailure(errno);
  return false;
}

bool OutputFile::Write(const void* data, size_t size) {
  if (!error_.empty()) return false;
  // Cleared so that an old error isn't blamed; if it stays 0 the message says "unknown error".
  errno = 0;
  if (size != 0 && fwrite(data, 1, size, file_) != size) return Fail();
  return true;
}

bool OutputFile::Close() {
  if (file_ == nullptr) return error_.empty();
  errno = 0;
  const bool flushed = fflush(file_) == 0 && ferror(file_) == 0;
  if (!flushed) Fail();
  if (!isStandardOutput_) {
    errno = 0;
    if (fclose(file_) != 0) Fail();
  }
  // Makes a second Close harmless: it repeats the verdict.
  file_ = nullptr;
  return error_.empty();
}

bool WriteFrame(const OutputFrame& frame, bool yuvOrder, OutputFile* file) {
  for (int i = 0; i < frame.PlaneCount(); ++i) {
    const PlaneRows plane = frame.Plane(i, yuvOrder);
    // Without gaps one write does; otherwise going row by row leaves out the bytes between rows.
    if (plane.Contiguous()) {
      if (!file->Write(plane.first, plane.rowBytes * plane.rows)) return false;
      continue;
    }
    for (int row = 0; row < plane.rows; ++row) {
      if (!file->Write(plane.Row(row), plane.rowBytes)) return false;
    }
  }
  return true;
}

}  // namespace idsp_tool
