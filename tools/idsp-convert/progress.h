// The progress bar on standard error, and the time a run took.
#ifndef IDSP_TOOLS_PROGRESS_H
#define IDSP_TOOLS_PROGRESS_H

#include <stdint.h>

#include <stdio.h>

#include <chrono>
#include <string>

namespace idsp_tool {

class Progress {
 public:
  Progress(bool enabled, int64_t total) : enabled_(enabled), total_(total) {}

  // Shows the count at most ten times a second.
  void Update(int64_t done) {
    done_ = done;
    const double now = Seconds();
    if (!enabled_ || now - shownAt_ < 0.1) return;
    shownAt_ = now;
    Show();
  }

  // Shows the last count and ends the line.
  void Finish() {
    if (!enabled_) return;
    Show();
    fputc('\n', stderr);
    enabled_ = false;
  }

  double Seconds() const {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return s > 1e-6 ? s : 1e-6;
  }

 private:
  void Show() const {
    const double rate = done_ / Seconds();
    if (total_ > 0) {
      const int filled = static_cast<int>(30 * (done_ < total_ ? done_ : total_) / total_);
      fprintf(stderr, "\r[%-30s] %lld/%lld frames, %.1f frames/s ",
              std::string(static_cast<size_t>(filled), '#').c_str(),
              static_cast<long long>(done_), static_cast<long long>(total_), rate);
    } else {
      fprintf(stderr, "\r%lld frames, %.1f frames/s ", static_cast<long long>(done_), rate);
    }
    fflush(stderr);
  }

  bool enabled_;
  int64_t total_;
  int64_t done_ = 0;
  double shownAt_ = -1;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_PROGRESS_H
