// The plane kernels of the wide instruction sets, written once for every
// vector width: the brighten kernel and the interior-line blend of the
// deinterlacing filter, with the arithmetic of the MMX kernels (saturating
// add then subtract of the offset; quarter and half terms that truncate) on
// blocks of Ops::kBytes bytes.
//
// Ops, defined for one instruction set in a file compiled with its flags only
// (inside an unnamed namespace, so that every template instantiated here with
// it is that file's own), provides:
//   Vector                     the vector type
//   kBytes                     the bytes of a block
//   Narrower                   the Ops of blocks half as wide, or void
//   Load(p), Store(p, v)       unaligned loads and stores of a block
//   Splat(byte)                the byte in every lane
//   AddSaturated, SubtractSaturated, And, Average (bytes; Average rounds up)
// Only files compiled with the flags of a wide set include this header.
#ifndef IDSP_PLANAR_PLANAR_BLOCKS_WIDE_H
#define IDSP_PLANAR_PLANAR_BLOCKS_WIDE_H

#include <string.h>

#include <type_traits>

#include "core/brightness.h"
#include "planar/planar_rows.h"

namespace idsp {

// One block of the line at byte x: block.Apply<O>(in), in being the block
// of each of the kInputs source lines.
template <class O, int kInputs, class Block>
[[gnu::always_inline]] inline void RunBlock(uint8_t* dst, const uint8_t* const (&lines)[kInputs],
                                            int32_t x, const Block& block) {
  typename O::Vector in[kInputs];
  for (int i = 0; i < kInputs; ++i) in[i] = O::Load(lines[i] + x);
  O::Store(dst + x, block.template Apply<O>(in));
}

// The end of a line from byte x, fewer than two blocks of O: one block of O
// when it fits, then the rest in narrower blocks; the last partial block of
// the narrowest is staged: its source bytes are copied into zero-filled local
// blocks, the same block code runs on them, and only the line's own bytes are
// copied out, so nothing past the line is read or written. Kept out of the
// line loop, which most widths never leave.
template <class O, int kInputs, class Block>
[[gnu::noinline]] void FinishLine(uint8_t* dst, const uint8_t* const (&lines)[kInputs], int32_t x,
                                  int32_t width, const Block& block) {
  if (width - x >= O::kBytes) {
    RunBlock<O>(dst, lines, x, block);
    x += O::kBytes;
  }
  if constexpr (!std::is_void_v<typename O::Narrower>) {
    FinishLine<typename O::Narrower>(dst, lines, x, width, block);
  } else {
    const size_t rest = static_cast<size_t>(width - x);
    if (rest == 0) return;
    uint8_t staged[kInputs][O::kBytes] = {};
    const uint8_t* stagedLines[kInputs];
    for (int i = 0; i < kInputs; ++i) {
      memcpy(staged[i], lines[i] + x, rest);
      stagedLines[i] = staged[i];
    }
    uint8_t out[O::kBytes];
    RunBlock<O>(out, stagedLines, 0, block);
    memcpy(dst + x, out, rest);
  }
}

// Runs block on every whole block of Ops of a line, the inputs being kInputs
// source lines, and on its end as FinishLine does.
template <class Ops, int kInputs, class Block>
void RunWideLine(uint8_t* dst, const uint8_t* const (&lines)[kInputs], int32_t width,
                 const Block& block) {
  int32_t x = 0;
#pragma GCC unroll 4
  for (; width - x >= Ops::kBytes; x += Ops::kBytes) RunBlock<Ops>(dst, lines, x, block);
  if (x < width) FinishLine<typename Ops::Narrower>(dst, lines, x, width, block);
}

// The block functions are not templates, so they are kept inside the file
// that includes this header, built with its flags only.
namespace {

// clamp(x + lumaOffset, 0, 255) on vectors of any of the Ops.
struct WideOffset {
  SaturatingOffset offset;

  explicit WideOffset(int32_t lumaOffset) : offset(SplitLumaOffset(lumaOffset)) {}
  template <class O>
  typename O::Vector Apply(typename O::Vector value) const {
    return O::SubtractSaturated(O::AddSaturated(value, O::Splat(offset.add)),
                                O::Splat(offset.subtract));
  }
};

struct NoOffset {
  template <class O>
  typename O::Vector Apply(typename O::Vector value) const {
    return value;
  }
};

struct BrightenBlock {
  WideOffset bright;
  template <class O>
  typename O::Vector Apply(const typename O::Vector (&in)[1]) const {
    return bright.Apply<O>(in[0]);
  }
};

}  // namespace

template <class Ops>
void BrightenPlaneWide(const PlaneRun& run, int32_t lumaOffset) {
  if (run.width <= 0) return;
  const BrightenBlock block{WideOffset(lumaOffset)};
  uint8_t* dst = run.dst;
  const uint8_t* src = run.src;
  for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
    const uint8_t* const lines[1] = {src};
    RunWideLine<Ops>(dst, lines, run.width, block);
  }
}

// Runs block on each of run.lines lines, the inputs being the source line and
// the lines one pitch above and below it.
template <class Ops, class Block>
void RunInteriorLines(const PlaneRun& run, const Block& block) {
  uint8_t* dst = run.dst;
  const uint8_t* src = run.src;
  for (int32_t line = 0; line < run.lines; ++line, dst += run.dstPitch, src += run.srcPitch) {
    const uint8_t* const lines[3] = {src - run.srcPitch, src, src + run.srcPitch};
    RunWideLine<Ops>(dst, lines, run.width, block);
  }
}

// The blend of the MMX kernel: (p >> 2) + (q >> 2) + (min(m + 1, 255) >> 1),
// each term truncated, then brightened. It is formed from the rounding byte
// average, which adds in nine bits: p & 0xFC and q & 0xFC are multiples of 4,
// so their average 2 * ((p >> 2) + (q >> 2)) is exact and even; with the
// middle term's even part min(m + 1, 255) & 0xFE the second average is exact
// too, and halves the sum back to the three terms (at most 253).
namespace {

template <class Bright>
struct InteriorBlend {
  Bright bright;
  template <class O>
  typename O::Vector Apply(const typename O::Vector (&in)[3]) const {
    const typename O::Vector quarterMask = O::Splat(0xFC);
    const typename O::Vector outerTwice =
        O::Average(O::And(in[0], quarterMask), O::And(in[2], quarterMask));
    const typename O::Vector middleEven =
        O::And(O::AddSaturated(in[1], O::Splat(1)), O::Splat(0xFE));
    return bright.template Apply<O>(O::Average(outerTwice, middleEven));
  }
};

}  // namespace

template <class Ops>
void BlendInteriorLinesWide(const PlaneRun& run, int32_t lumaOffset) {
  if (LimitLumaOffset(lumaOffset) == 0) {
    RunInteriorLines<Ops>(run, InteriorBlend<NoOffset>{});
  } else {
    RunInteriorLines<Ops>(run, InteriorBlend<WideOffset>{WideOffset(lumaOffset)});
  }
}

}  // namespace idsp

#endif  // IDSP_PLANAR_PLANAR_BLOCKS_WIDE_H
