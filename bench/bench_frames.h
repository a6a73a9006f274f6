// Frames for the benchmark: source and destination buffers in rotations, so
// that a cold run touches more memory than the last-level cache holds.
#ifndef IDSP_BENCH_BENCH_FRAMES_H
#define IDSP_BENCH_BENCH_FRAMES_H

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/sources.h"
#include "idsp/idsp_c.h"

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

// The bytes of one frame of source, its planes one after another, each line
// as long as the source's line of that plane.
size_t SourceBytes(const idsp::SourceDescriptor& source, FrameSize size);

// The planes of one 4:2:0 source frame, packed Y, U, V at a pitch of width.
struct SourceFrame {
  const uint8_t* y;
  const uint8_t* u;
  const uint8_t* v;
  int32_t stride;
};

// A set of equal buffers, 64-byte aligned, every page touched: random bytes,
// zeros, or what fill writes into buffer index.
class Rotation {
 public:
  Rotation(size_t bytes, size_t count, bool random);
  Rotation(size_t bytes, size_t count, const std::function<void(size_t, uint8_t*)>& fill);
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

// What a run's frames are, and how they sit in the cache:
// warm       one random frame, its own neighbours, in the cache after the first call;
// cold       a rotation of unrelated random frames, each the other's neighbours, that
//            together with its destinations is at least twice the last-level cache;
// video      four consecutive frames of a synthetic interlaced sequence (video_sequence.h),
//            the middle two converted by turns, each with the frames before and after
//            it as its neighbours: they stay in the cache;
// video-cold consecutive frames of the same sequence, as many as make sources and
//            destinations at least twice the last-level cache.
enum class Level { kWarm, kCold, kVideo, kVideoCold };

const char* LevelName(Level level);
bool IsVideo(Level level);
bool IsCold(Level level);

// How many frames a run converts in turn: one when warm (two for video); when
// cold, enough that their sources and destinations together are at least twice
// the last-level cache.
size_t RotationLength(Level level, size_t sourceBytes, size_t destinationBytes);

// The buffers of one benchmark run. Every rotation is kept, so later runs on
// the same frames reuse them; a source rotation may hold more frames than a
// run converts.
struct Frames {
  FrameSize size;
  Level level;
  size_t length;  // the frames converted in turn
  const Rotation* sources;
  const Rotation* destinations;
  const idsp::SourceDescriptor* source;  // the layout of the frames of sources

  // The frame converted at step index, and the frames before and after it in
  // time (for the random levels, the neighbours in the rotation, the frame
  // itself when warm).
  SourceFrame Source(size_t index) const;
  SourceFrame Previous(size_t index) const;
  SourceFrame Next(size_t index) const;
  // The frame converted at step index as the planes of its source's layout.
  idsp_const_image SourceImage(size_t index) const;
  uint8_t* Destination(size_t index) const {
    return destinations->at(index % destinations->count());
  }
  // What the run touches: its sources (with the neighbours) and destinations.
  size_t TouchedBytes() const;

 private:
  SourceFrame FrameAt(size_t frame) const;
};

// Frames of source's layout: random ones for the random levels; the video
// levels are I420 only.
Frames AcquireFrames(FrameSize size, Level level, size_t destinationBytes,
                     const idsp::SourceDescriptor& source = idsp::kI420Source);

// The planes of output in a destination frame of size, one after another,
// each line as long as the output's line of that plane.
idsp_image OutputImage(const idsp::FormatDescriptor& output, FrameSize size,
                       uint8_t* destination);

// A second rotation of random bytes, for the copy baseline's source.
const Rotation& AcquireCopySources(size_t bytes, size_t count);

size_t LastLevelCacheBytes();

}  // namespace idsp_bench

#endif  // IDSP_BENCH_BENCH_FRAMES_H
