// Frames for the benchmark: source and destination buffers in rotations, so
// that a cold run touches more memory than the last-level cache holds.
#ifndef IDSP_BENCH_BENCH_FRAMES_H
#define IDSP_BENCH_BENCH_FRAMES_H

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "core/formats.h"

namespace idsp_bench {

struct FrameSize {
  int32_t width;
  int32_t height;
};

// What a converter or baseline writes fixes the output's size. Planar
// outputs share one name ("planar"), so that YV12 and IYUV classes are
// compared with the same baselines; the others are named in lower case.
std::string OutputName(const idsp::FormatDescriptor& output);
size_t OutputBytes(const idsp::FormatDescriptor& output, FrameSize size);

// The planes of one 4:2:0 source frame, packed Y, U, V at a pitch of width.
struct SourceFrame {
  const uint8_t* y;
  const uint8_t* u;
  const uint8_t* v;
  int32_t stride;
};

// A set of equal buffers, 64-byte aligned, every page touched.
class Rotation {
 public:
  Rotation(size_t bytes, size_t count, bool random);
  size_t bytes() const { return bytes_; }
  size_t count() const { return buffers_.size(); }
  uint8_t* at(size_t index) const { return buffers_[index].get(); }

 private:
  struct Free {
    void operator()(uint8_t* memory) const;
  };
  size_t bytes_;
  std::vector<std::unique_ptr<uint8_t, Free>> buffers_;
};

// How many frames a rotation holds: one when warm; when cold, enough that the
// sources and the largest outputs together are twice the last-level cache.
size_t RotationLength(FrameSize size, bool cold);

// The buffers of one benchmark run. The most recent rotation of each kind is
// kept, so consecutive runs on the same frames reuse them.
struct Frames {
  FrameSize size;
  size_t length;
  const Rotation* sources;
  const Rotation* destinations;

  SourceFrame Source(size_t index) const;
  uint8_t* Destination(size_t index) const { return destinations->at(index); }
};

Frames AcquireFrames(FrameSize size, bool cold, size_t destinationBytes);

// A second rotation of random bytes, for the copy baseline's source.
const Rotation& AcquireCopySources(size_t bytes, size_t count);

size_t LastLevelCacheBytes();

}  // namespace idsp_bench

#endif  // IDSP_BENCH_BENCH_FRAMES_H
