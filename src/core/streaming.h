// Where the wide kernels may use streaming stores. A streaming store goes past
// the cache, which spares the memory system reading each output line in before
// it is overwritten; but a cache line written partly by streaming and partly by
// ordinary stores costs more than it saves. So a line streams only when it
// starts on a cache line, and only over the whole blocks that fill whole cache
// lines; its remaining blocks and its staged tail use ordinary stores, and the
// next line's first cache line is its own. Lines converted together stream
// together or not at all: one line streamed beside an ordinary one measured
// slower than either.
#ifndef IDSP_CORE_STREAMING_H
#define IDSP_CORE_STREAMING_H

#include <stdint.h>

namespace idsp {

// Static helpers: every file keeps its own copy, built with its own flags.

constexpr int32_t kCacheLineBytes = 64;

static inline bool StartsCacheLine(const uint8_t* line) {
  return reinterpret_cast<uintptr_t>(line) % kCacheLineBytes == 0;
}

static constexpr int32_t GreatestCommonDivisor(int32_t a, int32_t b) {
  return b == 0 ? a : GreatestCommonDivisor(b, a % b);
}

// Frames whose output is larger than this go out with streaming stores where
// a walk has streaming kernels for them, whole or line by line (the rule
// above still decides which bytes of a line stream). Such a frame and its
// source fill most of a last-level cache, so ordinary stores only push the
// source out and read every output line in first; a smaller output is worth
// keeping in the cache for whoever reads it next. Field separation measured
// at 3840x2160 (12 MB) 0.6-0.9x the time of ordinary stores in the cache and
// out of it; at 1920x1080 (3 MB) 1.2-1.5x in the cache, 0.75x out of it.
constexpr int64_t kStreamedOutputBytes = int64_t{8} << 20;

static inline bool StreamsPastCache(int64_t outputBytes) {
  return outputBytes > kStreamedOutputBytes;
}

// The leading pixels of a line of width pixels that a line starting on a
// cache line may stream: whole blocks of blockPixels pixels of bytesPerPixel
// bytes, as many as fill whole cache lines.
static constexpr int32_t StreamedPixels(int32_t width, int32_t blockPixels, int32_t bytesPerPixel) {
  const int32_t blockBytes = blockPixels * bytesPerPixel;
  const int32_t step =
      blockPixels * (kCacheLineBytes / GreatestCommonDivisor(blockBytes, kCacheLineBytes));
  return width - width % step;
}

}  // namespace idsp

#endif  // IDSP_CORE_STREAMING_H
