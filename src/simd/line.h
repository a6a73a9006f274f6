// How every SIMD kernel covers a line of any width, exactly: whole blocks in
// place, then one block of each narrower width that fits, then the last
// partial block staged: its source samples are copied into zero-filled local
// rows, the very same block code runs on them into a local output block, and
// only the line's own bytes are copied back. Nothing past the line is read or
// written, and the tail has the arithmetic of the rest of the line.
//
// A step converts the lines of a LineSet (simd/line_set.h), the output lines
// having Block::kOutBytes bytes per pixel.
//
// A kernel is a class template Block<O> over the ops of one width: built from
// the step's parameters (Block<O>(params), once per line, so that its
// constants live in registers), it converts the block of every line at pixel
// x (pointer-sized, never negative) with block.template Run<Stores>(lines,
// x). The BlockShape base below says the rest: a block is Block::kPixels
// pixels; Block::kUnroll blocks are converted per step of the line loop; with
// Block::kStreams the whole blocks of lines from the first pixel where they
// all reach a cache line go out with streaming stores (core/streaming.h), and
// the caller ends the frame with a fence.
#ifndef IDSP_SIMD_LINE_H
#define IDSP_SIMD_LINE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "core/streaming.h"
#include "simd/line_set.h"

namespace idsp {
namespace simd {
namespace {

// What the line helper needs to know of a kernel, as a base of Block<O>.
template <class O, int32_t kBlockPixels, int32_t kOutputBytesPerPixel, int kBlocksPerStep = 1,
          bool kStreamsWholeBlocks = false>
struct BlockShape {
  using Ops = O;
  static constexpr int32_t kPixels = kBlockPixels;
  // The bytes of an output pixel; a kernel that serves several layouts gives
  // the most here and its own count from OutBytes().
  static constexpr int32_t kOutBytes = kOutputBytesPerPixel;
  static constexpr int kUnroll = kBlocksPerStep;
  static constexpr bool kStreams = kStreamsWholeBlocks;
  static constexpr int32_t OutBytes() { return kOutBytes; }
  // Called before each step of kUnroll whole blocks with the step's first
  // pixel (not before the blocks that end a line): a kernel that hints the
  // processor at the source bytes it will need next hides this with its own.
  void Ahead(ptrdiff_t) const {}
};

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

// kCount consecutive blocks from pixel x.
template <int kCount, class Stores, class Block, class Lines>
[[gnu::always_inline]] inline void RunBlockGroup(const Block& block, const Lines& lines,
                                                 ptrdiff_t x) {
  block.template Run<Stores>(lines, x);
  if constexpr (kCount > 1) RunBlockGroup<kCount - 1, Stores>(block, lines, x + Block::kPixels);
}

// The blocks from pixel x while a whole one fits before end, in groups of
// Block::kUnroll where they fit (a light kernel runs faster unrolled); returns
// the pixel after the last one.
template <class Stores, class Block, class Lines>
[[gnu::always_inline]] inline ptrdiff_t RunBlocks(const Block& block, const Lines& lines,
                                                  ptrdiff_t x, ptrdiff_t end) {
  constexpr int32_t kGroupPixels = Block::kUnroll * Block::kPixels;
  if constexpr (Block::kUnroll > 1) {
    for (; end - x >= kGroupPixels; x += kGroupPixels) {
      block.Ahead(x);
      RunBlockGroup<Block::kUnroll, Stores>(block, lines, x);
    }
  }
  for (; end - x >= Block::kPixels; x += Block::kPixels) {
    if constexpr (Block::kUnroll == 1) block.Ahead(x);
    block.template Run<Stores>(lines, x);
  }
  return x;
}

// The last partial block, from pixel x to width, staged.
template <class Block, class Params, int kLuma, int kChroma, int kOut>
void StageBlock(const LineSet<kLuma, kChroma, kOut>& lines, int32_t x, int32_t width,
                Params params) {
  constexpr int32_t kPixels = Block::kPixels;
  const size_t pixels = static_cast<size_t>(width - x);
  const size_t samples = (pixels + 1) / 2;
  alignas(32) uint8_t luma[kLuma > 0 ? kLuma : 1][kPixels] = {};
  alignas(32) uint8_t chroma[kChroma > 0 ? kChroma : 1][kPixels / 2] = {};
  alignas(32) uint8_t out[kOut][kPixels * Block::kOutBytes];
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
  const Block block(params);
  block.template Run<OrdinaryStores<typename Block::Ops>>(staged, 0);
  const int32_t outBytes = block.OutBytes();
  for (int i = 0; i < kOut; ++i) {
    if (lines.out[i] == nullptr) continue;
    memcpy(lines.out[i] + static_cast<ptrdiff_t>(x) * outBytes, out[i], pixels * outBytes);
  }
}

// The pixels from x to lead, fewer than a block, where a whole block from x
// lies in the line: the block converted from the line's own samples into a
// local output block, and only the pixels before lead copied out. Cheaper
// than staging them (no source copies), and the same arithmetic.
template <class Block, int kLuma, int kChroma, int kOut>
void RunLeadingPixels(const Block& block, const LineSet<kLuma, kChroma, kOut>& lines, int32_t x,
                      int32_t lead) {
  alignas(32) uint8_t out[kOut][Block::kPixels * Block::kOutBytes];
  LineSet<kLuma, kChroma, kOut> from = lines;
  for (int i = 0; i < kLuma; ++i) {
    if (lines.luma[i] != nullptr) from.luma[i] = lines.luma[i] + x;
  }
  for (int i = 0; i < kChroma; ++i) {
    if (lines.chroma[i] != nullptr) from.chroma[i] = lines.chroma[i] + x / 2;
  }
  for (int i = 0; i < kOut; ++i) from.out[i] = lines.out[i] != nullptr ? out[i] : nullptr;
  block.template Run<OrdinaryStores<typename Block::Ops>>(from, 0);
  const int32_t outBytes = block.OutBytes();
  for (int i = 0; i < kOut; ++i) {
    if (lines.out[i] == nullptr) continue;
    memcpy(lines.out[i] + static_cast<ptrdiff_t>(x) * outBytes, out[i],
           static_cast<size_t>(lead - x) * outBytes);
  }
}

// The end of a line from pixel x, less than a block of the widths before O:
// one block of O where it fits, then on with the narrower widths; the last
// width stages what is left. Kept out of the line loop, which most widths
// never leave.
template <template <class> class Block, class Params, class Lines, class O, class... Narrower>
[[gnu::noinline]] void FinishLine(const Lines& lines, int32_t x, int32_t width, Params params) {
  if (width - x >= Block<O>::kPixels) {
    Block<O>(params).template Run<OrdinaryStores<O>>(lines, x);
    x += Block<O>::kPixels;
  }
  if (x == width) return;
  if constexpr (sizeof...(Narrower) > 0) {
    FinishLine<Block, Params, Lines, Narrower...>(lines, x, width, params);
  } else {
    StageBlock<Block<O>>(lines, x, width, params);
  }
}

// The leading pixels before every output line of a set reaches a cache line
// together (core/streaming.h), or -1 when they do not.
template <int kOut>
int32_t StreamingLead(uint8_t* const (&out)[kOut], int32_t bytesPerPixel) {
  int32_t lead = -1;
  for (const uint8_t* line : out) {
    if (line == nullptr) continue;
    const int32_t own = PixelsBeforeCacheLine(line, bytesPerPixel);
    if (own < 0 || (lead >= 0 && own != lead)) return -1;
    lead = own;
  }
  return lead;
}

// One line set of width pixels with the kernel Block on Wide, the line ends
// on the Narrower widths (or staged on Wide). The parameters are small and go
// by value: a reference would keep them in memory for the line-end call.
template <template <class> class Block, class Wide, class... Narrower, class Params, class Lines>
void ConvertLine(const Lines& lines, int32_t width, Params params) {
  using WideBlock = Block<Wide>;
  const WideBlock block(params);
  // A copy that only the inlined block code sees, so that the compiler keeps
  // its pointers in registers instead of reloading them after every store.
  const Lines local = lines;
  // Pixel positions in pointer-sized arithmetic: the block code adds them
  // to its row pointers without widening them first.
  ptrdiff_t x = 0;
  if constexpr (WideBlock::kStreams) {
    const int32_t lead = StreamingLead(local.out, block.OutBytes());
    const int32_t streamed =
        lead < 0 ? 0 : StreamedPixels(width - lead, WideBlock::kPixels, block.OutBytes());
    if (streamed > 0) {
      // The leading pixels: whole blocks where they fit, then one more whose
      // pixels from lead on are left to the streamed blocks (the line holds
      // a whole block from there, as it holds lead and a streamed step).
      x = RunBlocks<OrdinaryStores<Wide>>(block, local, x, lead);
      if (x < lead) RunLeadingPixels(block, local, static_cast<int32_t>(x), lead);
      x = RunBlocks<StreamingStores<Wide>>(block, local, lead, lead + streamed);
    }
  }
  x = RunBlocks<OrdinaryStores<Wide>>(block, local, x, width);
  if (x < width) {
    if constexpr (sizeof...(Narrower) > 0) {
      FinishLine<Block, Params, Lines, Narrower...>(lines, static_cast<int32_t>(x), width, params);
    } else {
      FinishLine<Block, Params, Lines, Wide>(lines, static_cast<int32_t>(x), width, params);
    }
  }
}

// One line set of width pixels, at least a block, with the kernel Block on
// Wide: whole blocks, then, where the line ends inside a block, one more
// whole block that ends on the line's last pixel, writing again, with the
// same values, the pixels it shares with the block before. No narrower
// blocks and no staged tail, so it serves only lines whose output no block
// reads back: the caller sees that the output overlaps no source and that
// the last block starts where a block may (a pixel pair, for instance).
// Ordinary stores only: a streamed line keeps ConvertLine's ends, which keep
// its streamed cache lines whole. Inlined: the planar kernels call it for
// every line of a plane.
template <template <class> class Block, class Wide, class Params, class Lines>
[[gnu::always_inline]] inline void ConvertLineOverlappingEnd(const Lines& lines, ptrdiff_t width,
                                                             Params params) {
  using WideBlock = Block<Wide>;
  static_assert(!WideBlock::kStreams, "a streamed line ends through ConvertLine");
  const WideBlock block(params);
  // A copy that only the inlined block code sees, as in ConvertLine.
  const Lines local = lines;
  const ptrdiff_t end = RunBlocks<OrdinaryStores<Wide>>(block, local, 0, width);
  if (end < width) block.template Run<OrdinaryStores<Wide>>(local, width - WideBlock::kPixels);
}

}  // namespace
}  // namespace simd
}  // namespace idsp

#endif  // IDSP_SIMD_LINE_H
