#include "bench_frames.h"

#include <benchmark/benchmark.h>
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <random>

namespace idsp_bench {
namespace {

constexpr size_t kAlignment = 64;
constexpr size_t kFallbackCacheBytes = 32u << 20;

size_t SourceBytes(FrameSize size) {
  const size_t luma = static_cast<size_t>(size.width) * size.height;
  return luma + 2 * (luma / 4);
}

// One kept rotation per role, replaced when a run asks for another shape.
const Rotation& Keep(std::unique_ptr<Rotation>& slot, size_t bytes, size_t count, bool random) {
  if (!slot || slot->bytes() != bytes || slot->count() != count) {
    slot.reset();
    slot = std::make_unique<Rotation>(bytes, count, random);
  }
  return *slot;
}

std::unique_ptr<Rotation> sourceSlot, destinationSlot, copySourceSlot;

}  // namespace

std::string OutputName(const idsp::FormatDescriptor& output) {
  if (idsp::IsPlanar(output.layout)) return "planar";
  std::string name = output.name;
  for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return name;
}

size_t OutputBytes(const idsp::FormatDescriptor& output, FrameSize size) {
  if (idsp::IsPlanar(output.layout)) return SourceBytes(size);
  return static_cast<size_t>(size.width) * size.height * idsp::PackedBytesPerPixel(output);
}

void Rotation::Free::operator()(uint8_t* memory) const { free(memory); }

Rotation::Rotation(size_t bytes, size_t count, bool random) : bytes_(bytes) {
  const size_t allocated = (bytes + kAlignment - 1) / kAlignment * kAlignment;
  std::mt19937 generator(0x1d59u);
  for (size_t i = 0; i < count; ++i) {
    auto* memory = static_cast<uint8_t*>(aligned_alloc(kAlignment, allocated));
    if (memory == nullptr) throw std::bad_alloc();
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

size_t RotationLength(FrameSize size, bool cold) {
  if (!cold) return 1;
  const size_t perFrame = SourceBytes(size) + OutputBytes(idsp::kRgb32Output, size);
  const size_t wanted = 2 * LastLevelCacheBytes();
  return std::max<size_t>(2, (wanted + perFrame - 1) / perFrame);
}

SourceFrame Frames::Source(size_t index) const {
  const uint8_t* y = sources->at(index);
  const size_t luma = static_cast<size_t>(size.width) * size.height;
  return SourceFrame{y, y + luma, y + luma + luma / 4, size.width};
}

Frames AcquireFrames(FrameSize size, bool cold, size_t destinationBytes) {
  const size_t length = RotationLength(size, cold);
  const Rotation& sources = Keep(sourceSlot, SourceBytes(size), length, true);
  const Rotation& destinations = Keep(destinationSlot, destinationBytes, length, false);
  return Frames{size, length, &sources, &destinations};
}

const Rotation& AcquireCopySources(size_t bytes, size_t count) {
  return Keep(copySourceSlot, bytes, count, true);
}

}  // namespace idsp_bench
