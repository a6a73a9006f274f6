#include "bench_frames.h"

#include <benchmark/benchmark.h>
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <utility>
#include <random>
#include <stdexcept>

#include "image/whole_frame.h"
#include "video_sequence.h"

namespace idsp_bench {
namespace {

constexpr size_t kAlignment = 64;
constexpr size_t kFallbackCacheBytes = 32u << 20;
// The video levels convert the middle frames of a short stretch of the
// sequence, each between its two neighbours.
constexpr size_t kWarmVideoFrames = 2;
constexpr size_t kVideoNeighbours = 2;
// A cold run's sources and destinations together hold this many last-level
// caches: a cache that does not evict strictly the least recently used line
// keeps part of a rotation only twice its size.
constexpr size_t kColdCaches = 2;

size_t AllocatedBytes(size_t bytes) { return (bytes + kAlignment - 1) / kAlignment * kAlignment; }

uint8_t* Allocate(size_t bytes) {
  auto* memory = static_cast<uint8_t*>(aligned_alloc(kAlignment, AllocatedBytes(bytes)));
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

// Every rotation made is kept for the rest of the program, found again by its
// shape, so that runs taken in any order (the benchmark's random interleaving
// takes the repetitions of all cases in turn) find their frames made.
using Shape = std::pair<size_t, size_t>;  // bytes, frames
std::map<Shape, std::unique_ptr<Rotation>> zeroRotations, randomRotations;

const Rotation& Kept(std::map<Shape, std::unique_ptr<Rotation>>& kept, size_t bytes,
                     size_t count, bool random) {
  std::unique_ptr<Rotation>& rotation = kept[{bytes, count}];
  if (!rotation) rotation = std::make_unique<Rotation>(bytes, count, random);
  return *rotation;
}

// A source rotation serves any run that needs no more frames than it holds,
// so that runs with destinations of other sizes share it; a run needing more
// replaces it with a longer one.
template <class Key, class Make>
const Rotation& KeptAtLeast(std::map<Key, std::unique_ptr<Rotation>>& kept, const Key& key,
                            size_t count, Make make) {
  std::unique_ptr<Rotation>& rotation = kept[key];
  if (!rotation || rotation->count() < count) {
    rotation.reset();
    rotation = make();
  }
  return *rotation;
}

// Random sources by frame bytes; the video sequence by frame size.
std::map<size_t, std::unique_ptr<Rotation>> sourceRotations;
std::map<std::pair<int32_t, int32_t>, std::unique_ptr<Rotation>> videoRotations;

}  // namespace

size_t SourceBytes(const idsp::SourceDescriptor& source, FrameSize size) {
  size_t bytes = 0;
  for (int32_t plane = 0; plane < source.planeCount; ++plane) {
    const idsp::PlaneShape shape = idsp::SourcePlaneShape(source, plane, size.width, size.height);
    bytes += static_cast<size_t>(shape.rowBytes) * shape.rows;
  }
  return bytes;
}

std::string OutputName(const idsp::FormatDescriptor& output) {
  if (idsp::IsPlanar(output.layout)) return "planar";
  std::string name = output.name;
  for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return name;
}

size_t OutputBytes(const idsp::FormatDescriptor& output, FrameSize size) {
  if (idsp::IsPlanar(output.layout)) return SourceBytes(idsp::kI420Source, size);
  return static_cast<size_t>(size.width) * size.height * idsp::PackedBytesPerPixel(output);
}

idsp_image OutputImage(const idsp::FormatDescriptor& output, FrameSize size,
                       uint8_t* destination) {
  idsp_image image{};
  for (int32_t plane = 0; plane < idsp::OutputPlaneCount(output); ++plane) {
    const idsp::PlaneShape shape = idsp::OutputPlaneShape(output, plane, size.width, size.height);
    image.data[plane] = destination;
    image.pitch[plane] = shape.rowBytes;
    destination += static_cast<size_t>(shape.rowBytes) * shape.rows;
  }
  return image;
}

void Rotation::Free::operator()(uint8_t* memory) const { free(memory); }

Rotation::Rotation(size_t bytes, size_t count, bool random) : bytes_(bytes) {
  const size_t allocated = AllocatedBytes(bytes);
  std::mt19937 generator(0x1d59u);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* memory = Allocate(bytes);
    buffers_.emplace_back(memory);
    if (!random) {
      memset(memory, 0, allocated);
      continue;
    }
    for (size_t offset = 0; offset + 4 <= allocated; offset += 4) {
      const uint32_t word = generator();
      memcpy(memory + offset, &word, 4);
    }
  }
}

Rotation::Rotation(size_t bytes, size_t count, const std::function<void(size_t, uint8_t*)>& fill)
    : bytes_(bytes) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t* memory = Allocate(bytes);
    buffers_.emplace_back(memory);
    memset(memory, 0, AllocatedBytes(bytes));
    fill(i, memory);
  }
}

size_t LastLevelCacheBytes() {
  size_t largest = 0;
  int level = 0;
  for (const auto& cache : benchmark::CPUInfo::Get().caches) {
    if (cache.type == "Instruction" || cache.level < level) continue;
    level = cache.level;
    largest = std::max(largest, static_cast<size_t>(cache.size));
  }
  return largest != 0 ? largest : kFallbackCacheBytes;
}

const char* LevelName(Level level) {
  switch (level) {
    case Level::kWarm: return "warm";
    case Level::kCold: return "cold";
    case Level::kVideo: return "video";
    case Level::kVideoCold: return "video-cold";
  }
  return "?";
}

bool IsVideo(Level level) { return level == Level::kVideo || level == Level::kVideoCold; }
bool IsCold(Level level) { return level == Level::kCold || level == Level::kVideoCold; }

size_t RotationLength(Level level, size_t sourceBytes, size_t destinationBytes) {
  if (!IsCold(level)) return IsVideo(level) ? kWarmVideoFrames : 1;
  const size_t wanted = kColdCaches * LastLevelCacheBytes();
  // The video levels also read the neighbours of the first and last frames.
  const size_t extra = IsVideo(level) ? kVideoNeighbours * sourceBytes : 0;
  const size_t perFrame = sourceBytes + destinationBytes;
  const size_t frames = wanted > extra ? (wanted - extra + perFrame - 1) / perFrame : 1;
  return std::max<size_t>(2, frames);
}

SourceFrame Frames::Source(size_t index) const {
  return FrameAt(IsVideo(level) ? index + 1 : index);
}

SourceFrame Frames::Previous(size_t index) const {
  return FrameAt(IsVideo(level) ? index : (index + length - 1) % length);
}

SourceFrame Frames::Next(size_t index) const {
  return FrameAt(IsVideo(level) ? index + 2 : (index + 1) % length);
}

idsp_const_image Frames::SourceImage(size_t index) const {
  idsp_const_image image{};
  const uint8_t* plane = sources->at(index);
  for (int32_t at = 0; at < source->planeCount; ++at) {
    const idsp::PlaneShape shape = idsp::SourcePlaneShape(*source, at, size.width, size.height);
    image.data[at] = plane;
    image.pitch[at] = shape.rowBytes;
    plane += static_cast<size_t>(shape.rowBytes) * shape.rows;
  }
  return image;
}

SourceFrame Frames::FrameAt(size_t frame) const {
  const uint8_t* y = sources->at(frame);
  const size_t luma = static_cast<size_t>(size.width) * size.height;
  return SourceFrame{y, y + luma, y + luma + luma / 4, size.width};
}

size_t Frames::TouchedBytes() const {
  const size_t frames = IsVideo(level) ? length + kVideoNeighbours : length;
  return frames * sources->bytes() +
         std::min(length, destinations->count()) * destinations->bytes();
}

Frames AcquireFrames(FrameSize size, Level level, size_t destinationBytes,
                     const idsp::SourceDescriptor& source) {
  if (IsVideo(level) && &source != &idsp::kI420Source) {
    throw std::invalid_argument("the video levels are I420 frames");
  }
  const size_t sourceBytes = SourceBytes(source, size);
  const size_t length = RotationLength(level, sourceBytes, destinationBytes);
  const Rotation* sources;
  if (IsVideo(level)) {
    const size_t count = length + kVideoNeighbours;
    sources = &KeptAtLeast(videoRotations, std::make_pair(size.width, size.height), count, [&] {
      return std::make_unique<Rotation>(
          sourceBytes, count, [size](size_t t, uint8_t* frame) { RenderVideoFrame(size, t, frame); });
    });
  } else {
    sources = &KeptAtLeast(sourceRotations, sourceBytes, length, [&] {
      return std::make_unique<Rotation>(sourceBytes, length, true);
    });
  }
  // Warm video runs write one destination, as the warm level does.
  const size_t destinationCount = level == Level::kVideo ? 1 : length;
  const Rotation& destinations = Kept(zeroRotations, destinationBytes, destinationCount, false);
  return Frames{size, level, length, sources, &destinations, &source};
}

const Rotation& AcquireCopySources(size_t bytes, size_t count) {
  return Kept(randomRotations, bytes, count, true);
}

}  // namespace idsp_bench
