// The plane kernels of the wide instruction sets, written once for every
// vector width: the brighten kernel and the interior-line blend of the
// deinterlacing filter, with the arithmetic of the MMX kernels (saturating
// add then subtract of the offset; quarter and half terms that truncate) on
// vectors of sizeof(Ops::Vector) bytes.
//
// Ops, defined in the file of one instruction set (inside an unnamed
// namespace, so that every template instantiated here with it is that file's
// own, compiled with its flags only), provides:
//   Vector                     the vector type
//   Load(p), Store(p, v)       unaligned loads and stores
//   Splat(byte)                the byte in every lane
//   AddSaturated, SubtractSaturated, And, Average (bytes; Average rounds up)
// Only files compiled with the flags of a wide set include this header.
#ifndef IDSP_PLANAR_PLANAR_BLOCKS_WIDE_H
#define IDSP_PLANAR_PLANAR_BLOCKS_WIDE_H

#include <string.h>

#include "core/brightness.h"
#include "planar/planar_rows.h"

namespace idsp {

// Runs block on every whole block of a line, the inputs being kInputs source
// lines. The last partial block is staged: its source bytes are copied into
// zero-filled local blocks, the same block code runs on them, and only width
// bytes are copied out, so nothing past the line is read or written.
template <class Ops, int kInputs, class Block>
void RunWideLine(uint8_t* dst, const uint8_t* const (&lines)[kInputs], int32_t width,
                 const Block& block) {
  using Vector = typename Ops::Vector;
  constexpr int32_t kBlock = sizeof(Vector);
  Vector in[kInputs];
  int32_t x = 0;
#pragma GCC unroll 4
  for (; x + kBlock <= width; x += kBlock) {
    for (int i = 0; i < kInputs; ++i) in[i] = Ops::Load(lines[i] + x);
    Ops::Store(dst + x, block(in));
  }
  const size_t rest = static_cast<size_t>(width - x);
  if (rest == 0) return;
  uint8_t staged[kInputs][kBlock] = {};
  for (int i = 0; i < kInputs; ++i) {
    memcpy(staged[i], lines[i] + x, rest);
    in[i] = Ops::Load(staged[i]);
  }
  Ops::Store(staged[0], block(in));
  memcpy(dst + x, staged[0], rest);
}

template <class Ops>
struct WideOffset {
  typename Ops::Vector add;
  typename Ops::Vector subtract;

  explicit WideOffset(int32_t lumaOffset) {
    const SaturatingOffset offset = SplitLumaOffset(lumaOffset);
    add = Ops::Splat(offset.add);
    subtract = Ops::Splat(offset.subtract);
  }
  typename Ops::Vector operator()(typename Ops::Vector value) const {
    return Ops::SubtractSaturated(Ops::AddSaturated(value, add), subtract);
  }
};

template <class Ops>
void BrightenPlaneWide(const PlaneRun& run, int32_t lumaOffset) {
  if (run.width <= 0) return;
  const WideOffset<Ops> bright(lumaOffset);
  const auto block = [&bright](const typename Ops::Vector (&in)[1]) { return bright(in[0]); };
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
template <class Ops, class Bright>
void BlendInteriorLinesWith(const PlaneRun& run, const Bright& bright) {
  using Vector = typename Ops::Vector;
  const Vector quarterMask = Ops::Splat(0xFC);
  const Vector halfMask = Ops::Splat(0xFE);
  const Vector one = Ops::Splat(1);
  const auto block = [&](const Vector (&in)[3]) {
    const Vector outerTwice =
        Ops::Average(Ops::And(in[0], quarterMask), Ops::And(in[2], quarterMask));
    const Vector middleEven = Ops::And(Ops::AddSaturated(in[1], one), halfMask);
    return bright(Ops::Average(outerTwice, middleEven));
  };
  RunInteriorLines<Ops>(run, block);
}

template <class Ops>
void BlendInteriorLinesWide(const PlaneRun& run, int32_t lumaOffset) {
  if (LimitLumaOffset(lumaOffset) == 0) {
    BlendInteriorLinesWith<Ops>(run, [](typename Ops::Vector value) { return value; });
  } else {
    BlendInteriorLinesWith<Ops>(run, WideOffset<Ops>(lumaOffset));
  }
}

}  // namespace idsp

#endif  // IDSP_PLANAR_PLANAR_BLOCKS_WIDE_H
