// How every SIMD kernel covers a line of any width, exactly: whole blocks in
// place, then one block of each narrower width that fits, then the last
// partial block staged: its source samples are copied into zero-filled local
// rows, the very same block code runs on them into a local output block, and
// only the line's own bytes are copied back. Nothing past the line is read or
// written, and the tail has the arithmetic of the rest of the line.
//
// A step converts the lines of a LineSet: luma-rate rows (one byte per pixel:
// luma, or a whole plane's samples), chroma-rate rows (one byte per two
// pixels, (n + 1) / 2 of them for n pixels) and output lines of
// Block::kOutBytes bytes per pixel. A null row or line is not used.
//
// A kernel is a class template Block<O> over the ops of one width: built from
// the step's parameters (Block<O>(params), once per line, so that its
// constants live in registers), it converts the block of every line at pixel
// x with block.template Run<Stores>(lines, x); a block is O::kBytes pixels.
// Block::kUnroll says how many blocks the line loop converts per step.
#ifndef IDSP_SIMD_LINE_H
#define IDSP_SIMD_LINE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <array>

#include "core/streaming.h"

namespace idsp {
namespace simd {

template <int kLuma, int kChroma, int kOut>
struct LineSet {
  std::array<const uint8_t*, kLuma> luma;
  std::array<const uint8_t*, kChroma> chroma;
  std::array<uint8_t*, kOut> out;
};

namespace {

// How a block's vectors reach the output: ordinary stores, or streaming
// stores, which go past the cache (aligned addresses only, and a fence before
// the frame is handed over).
template <class O>
struct OrdinaryStores {
  static void Put(uint8_t* at, typename O::Vec value) { O::Store(at, value); }
};
template <class O>
struct StreamingStores {
  static void Put(uint8_t* at, typename O::Vec value) { O::Stream(at, value); }
};

// kCount consecutive blocks of O from pixel x.
template <int kCount, class O, class Stores, class Block, class Lines>
[[gnu::always_inline]] inline void RunBlockGroup(const Block& block, const Lines& lines,
                                                 int32_t x) {
  block.template Run<Stores>(lines, x);
  if constexpr (kCount > 1) RunBlockGroup<kCount - 1, O, Stores>(block, lines, x + O::kBytes);
}

// The blocks of O from pixel x while a whole one fits before end, in groups of
// Block::kUnroll where they fit (a light kernel runs faster unrolled); returns
// the pixel after the last one.
template <class O, class Stores, class Block, class Lines>
[[gnu::always_inline]] inline int32_t RunBlocks(const Block& block, const Lines& lines, int32_t x,
                                                int32_t end) {
  constexpr int32_t kGroupPixels = Block::kUnroll * O::kBytes;
  if constexpr (Block::kUnroll > 1) {
    for (; end - x >= kGroupPixels; x += kGroupPixels) {
      RunBlockGroup<Block::kUnroll, O, Stores>(block, lines, x);
    }
  }
  for (; end - x >= O::kBytes; x += O::kBytes) block.template Run<Stores>(lines, x);
  return x;
}

// The last partial block, from pixel x to width, staged.
template <template <class> class Block, class O, class Params, int kLuma, int kChroma, int kOut>
void StageBlock(const LineSet<kLuma, kChroma, kOut>& lines, int32_t x, int32_t width,
                const Params& params) {
  constexpr int32_t kOutBytes = Block<O>::kOutBytes;
  const size_t pixels = static_cast<size_t>(width - x);
  const size_t samples = (pixels + 1) / 2;
  alignas(32) uint8_t luma[kLuma > 0 ? kLuma : 1][O::kBytes] = {};
  alignas(32) uint8_t chroma[kChroma > 0 ? kChroma : 1][O::kBytes / 2] = {};
  alignas(32) uint8_t out[kOut][O::kBytes * kOutBytes];
  LineSet<kLuma, kChroma, kOut> staged{};
  for (int i = 0; i < kLuma; ++i) {
    if (lines.luma[i] == nullptr) continue;
    memcpy(luma[i], lines.luma[i] + x, pixels);
    staged.luma[i] = luma[i];
  }
  for (int i = 0; i < kChroma; ++i) {
    if (lines.chroma[i] == nullptr) continue;
    memcpy(chroma[i], lines.chroma[i] + x / 2, samples);
    staged.chroma[i] = chroma[i];
  }
  for (int i = 0; i < kOut; ++i) staged.out[i] = lines.out[i] != nullptr ? out[i] : nullptr;
  Block<O>(params).template Run<OrdinaryStores<O>>(staged, 0);
  for (int i = 0; i < kOut; ++i) {
    if (lines.out[i] == nullptr) continue;
    memcpy(lines.out[i] + static_cast<ptrdiff_t>(x) * kOutBytes, out[i], pixels * kOutBytes);
  }
}

// The end of a line from pixel x, less than a block of the widths before O:
// one block of O where it fits, then on with the narrower widths; the last
// width stages what is left. Kept out of the line loop, which most widths
// never leave.
template <template <class> class Block, class Params, class Lines, class O, class... Narrower>
[[gnu::noinline]] void FinishLine(const Lines& lines, int32_t x, int32_t width,
                                  const Params& params) {
  if (width - x >= O::kBytes) {
    Block<O>(params).template Run<OrdinaryStores<O>>(lines, x);
    x += O::kBytes;
  }
  if (x == width) return;
  if constexpr (sizeof...(Narrower) > 0) {
    FinishLine<Block, Params, Lines, Narrower...>(lines, x, width, params);
  } else {
    StageBlock<Block, O>(lines, x, width, params);
  }
}

// One line set of width pixels with the kernel Block on blocks of Wide, the
// line ends on the Narrower widths (or staged on Wide). With stream set, and
// every output line starting on a cache line, the leading whole blocks that
// fill whole cache lines go out with streaming stores (core/streaming.h); the
// caller then ends the frame with O::Fence().
template <template <class> class Block, class Wide, class... Narrower, class Params, class Lines>
void ConvertLine(const Lines& lines, int32_t width, const Params& params, bool stream = false) {
  constexpr int32_t kOutBytes = Block<Wide>::kOutBytes;
  const Block<Wide> block(params);
  // A copy that only the inlined block code sees, so that the compiler keeps
  // its pointers in registers instead of reloading them after every store.
  const Lines local = lines;
  int32_t x = 0;
  if (stream) {
    for (uint8_t* line : local.out) stream = stream && (line == nullptr || StartsCacheLine(line));
  }
  if (stream) {
    x = RunBlocks<Wide, StreamingStores<Wide>>(block, local, x,
                                               StreamedPixels(width, Wide::kBytes, kOutBytes));
  }
  x = RunBlocks<Wide, OrdinaryStores<Wide>>(block, local, x, width);
  if (x < width) {
    if constexpr (sizeof...(Narrower) > 0) {
      FinishLine<Block, Params, Lines, Narrower...>(lines, x, width, params);
    } else {
      FinishLine<Block, Params, Lines, Wide>(lines, x, width, params);
    }
  }
}

}  // namespace
}  // namespace simd
}  // namespace idsp

#endif  // IDSP_SIMD_LINE_H
