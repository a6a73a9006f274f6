// The SIMD row kernels of the load step, written once over the vector
// operations of any width: SourceLoadRows<Wide, Narrower...>::kTable is the
// table of the instruction set whose ops headers the including file has. A
// row runs whole blocks of Wide, then one block of each narrower width that
// fits, then its last partial block staged: the remaining input bytes copied
// into zero-filled locals, the same block code run on them, and only the
// row's own output bytes copied back. Only files compiled with SIMD flags
// include this header; everything in it has internal linkage.
#ifndef IDSP_SOURCE_SOURCE_LOAD_KERNELS_H
#define IDSP_SOURCE_SOURCE_LOAD_KERNELS_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "source/source_load.h"

namespace idsp {
namespace {

// The low and the high byte of every 16-bit lane, as 16-bit lanes.
template <class O>
typename O::Vec LowBytes(typename O::Vec pairs) {
  return O::And(pairs, O::Splat16(0x00FF));
}
template <class O>
typename O::Vec HighBytes(typename O::Vec pairs) {
  return O::template ShiftRight16<8>(pairs);
}

// The even and the odd bytes of the 2 x kBytes bytes of low and high, in order.
template <class O>
typename O::Vec EvenBytes(typename O::Vec low, typename O::Vec high) {
  return O::PackedInOrder(O::PackUnsigned16(LowBytes<O>(low), LowBytes<O>(high)));
}
template <class O>
typename O::Vec OddBytes(typename O::Vec low, typename O::Vec high) {
  return O::PackedInOrder(O::PackUnsigned16(HighBytes<O>(low), HighBytes<O>(high)));
}

// Each row kernel below: Run<O>(in, out, x) converts the block at unit x (a
// multiple of the block's kVectors * O::kBytes units) of its kIns input rows
// into its kOuts output rows; InBytes and OutBytes give the bytes of a row
// that the first n units cover, at most 2n.

// The shape of a block whose unit is a pair of bytes of each input row and
// a byte of each output row.
template <int kInRows, int kOutRows>
struct FromBytePairs {
  static constexpr int kIns = kInRows, kOuts = kOutRows, kVectors = 1;
  static constexpr size_t InBytes(int, size_t n) { return 2 * n; }
  static constexpr size_t OutBytes(int, size_t n) { return n; }
  // The 2 x kBytes bytes of the block at unit x of a row.
  template <class O>
  struct Pairs {
    explicit Pairs(const uint8_t* row, size_t x)
        : low(O::Load(row + 2 * x)), high(O::Load(row + 2 * x + O::kBytes)) {}
    typename O::Vec low, high;
  };
};

// Pairs of bytes into the rows of their first and their second bytes.
struct DeinterleaveBlock : FromBytePairs<1, 2> {
  template <class O>
  static void Run(const uint8_t* const* in, uint8_t* const* out, size_t x) {
    const Pairs<O> pairs(in[0], x);
    O::Store(out[0] + x, EvenBytes<O>(pairs.low, pairs.high));
    O::Store(out[1] + x, OddBytes<O>(pairs.low, pairs.high));
  }
};

// A packed 4:2:2 line into rows Y, U and V; a unit is a pixel, of which a
// block holds an even number, and the pixel pairs are read whole.
template <bool kLumaFirst>
struct UnpackBlock {
  static constexpr int kIns = 1, kOuts = 3, kVectors = 2;
  static constexpr size_t InBytes(int, size_t n) { return 4 * ((n + 1) / 2); }
  static constexpr size_t OutBytes(int row, size_t n) { return row == 0 ? n : (n + 1) / 2; }
  template <class O>
  static typename O::Vec Luma(typename O::Vec low, typename O::Vec high) {
    return kLumaFirst ? EvenBytes<O>(low, high) : OddBytes<O>(low, high);
  }
  template <class O>
  static typename O::Vec Chroma(typename O::Vec low, typename O::Vec high) {
    return kLumaFirst ? OddBytes<O>(low, high) : EvenBytes<O>(low, high);
  }
  template <class O>
  static void Run(const uint8_t* const* in, uint8_t* const* out, size_t x) {
    using Vec = typename O::Vec;
    const uint8_t* line = in[0] + 2 * x;
    const Vec bytes0 = O::Load(line), bytes1 = O::Load(line + O::kBytes);
    const Vec bytes2 = O::Load(line + 2 * O::kBytes), bytes3 = O::Load(line + 3 * O::kBytes);
    O::Store(out[0] + x, Luma<O>(bytes0, bytes1));
    O::Store(out[0] + x + O::kBytes, Luma<O>(bytes2, bytes3));
    // U, V pairs, which split as the bytes of an interleaved row do.
    const Vec pairs0 = Chroma<O>(bytes0, bytes1), pairs1 = Chroma<O>(bytes2, bytes3);
    O::Store(out[1] + x / 2, EvenBytes<O>(pairs0, pairs1));
    O::Store(out[2] + x / 2, OddBytes<O>(pairs0, pairs1));
  }
};

// (a + b + 1) >> 1 of two rows; a unit is a sample.
struct AverageRowsBlock {
  static constexpr int kIns = 2, kOuts = 1, kVectors = 1;
  static constexpr size_t InBytes(int, size_t n) { return n; }
  static constexpr size_t OutBytes(int, size_t n) { return n; }
  template <class O>
  static void Run(const uint8_t* const* in, uint8_t* const* out, size_t x) {
    O::Store(out[0] + x, O::Average(O::Load(in[0] + x), O::Load(in[1] + x)));
  }
};

// (a0 + a1 + b0 + b1 + 2) >> 2 of the column pairs of two rows, in 16-bit
// lanes.
struct AverageQuadsBlock : FromBytePairs<2, 1> {
  template <class O>
  static typename O::Vec QuarterSums(typename O::Vec a, typename O::Vec b) {
    const typename O::Vec sum = O::Add16(O::Add16(LowBytes<O>(a), HighBytes<O>(a)),
                                         O::Add16(LowBytes<O>(b), HighBytes<O>(b)));
    return O::template ShiftRight16<2>(O::Add16(sum, O::Splat16(2)));
  }
  template <class O>
  static void Run(const uint8_t* const* in, uint8_t* const* out, size_t x) {
    const Pairs<O> a(in[0], x), b(in[1], x);
    O::Store(out[0] + x, O::PackedInOrder(O::PackUnsigned16(QuarterSums<O>(a.low, b.low),
                                                            QuarterSums<O>(a.high, b.high))));
  }
};

// (a0 + a1 + 1) >> 1 of the column pairs of a row.
struct AveragePairsBlock : FromBytePairs<1, 1> {
  template <class O>
  static void Run(const uint8_t* const* in, uint8_t* const* out, size_t x) {
    const Pairs<O> a(in[0], x);
    O::Store(out[0] + x, O::Average(EvenBytes<O>(a.low, a.high), OddBytes<O>(a.low, a.high)));
  }
};

template <class Block, class O>
constexpr size_t kBlockUnits = static_cast<size_t>(Block::kVectors) * O::kBytes;

// Units x to units of the rows, fewer than a block of O, through locals.
template <class Block, class O>
[[gnu::noinline]] void StageBlock(const uint8_t* const (&in)[Block::kIns],
                                  uint8_t* const (&out)[Block::kOuts], size_t x, size_t units) {
  constexpr size_t kUnits = kBlockUnits<Block, O>;
  alignas(32) uint8_t inBytes[Block::kIns][2 * kUnits] = {};
  alignas(32) uint8_t outBytes[Block::kOuts][2 * kUnits];
  const uint8_t* stagedIn[Block::kIns];
  uint8_t* stagedOut[Block::kOuts];
  for (int row = 0; row < Block::kIns; ++row) {
    const size_t from = Block::InBytes(row, x);
    memcpy(inBytes[row], in[row] + from, Block::InBytes(row, units) - from);
    stagedIn[row] = inBytes[row];
  }
  for (int row = 0; row < Block::kOuts; ++row) stagedOut[row] = outBytes[row];
  Block::template Run<O>(stagedIn, stagedOut, 0);
  for (int row = 0; row < Block::kOuts; ++row) {
    const size_t from = Block::OutBytes(row, x);
    memcpy(out[row] + from, outBytes[row], Block::OutBytes(row, units) - from);
  }
}

// Units x to units of the rows: whole blocks of O, then the narrower widths,
// the last of which stages what is left.
template <class Block, class O, class... Narrower>
void RunRows(const uint8_t* const (&in)[Block::kIns], uint8_t* const (&out)[Block::kOuts], size_t x,
             size_t units) {
  constexpr size_t kUnits = kBlockUnits<Block, O>;
  for (; units - x >= kUnits; x += kUnits) Block::template Run<O>(in, out, x);
  if (x == units) return;
  if constexpr (sizeof...(Narrower) > 0) {
    RunRows<Block, Narrower...>(in, out, x, units);
  } else {
    StageBlock<Block, O>(in, out, x, units);
  }
}

size_t UnitsOf(int32_t count) { return count > 0 ? static_cast<size_t>(count) : 0; }

template <class... Widths>
struct SourceLoadRows {
  static void Deinterleave(const uint8_t* pairs, uint8_t* first, uint8_t* second, int32_t count) {
    RunRows<DeinterleaveBlock, Widths...>({pairs}, {first, second}, 0, UnitsOf(count));
  }
  template <bool kLumaFirst>
  static void Unpack(const uint8_t* line, uint8_t* y, uint8_t* u, uint8_t* v, int32_t width) {
    RunRows<UnpackBlock<kLumaFirst>, Widths...>({line}, {y, u, v}, 0, UnitsOf(width));
  }
  static void AverageRows(const uint8_t* a, const uint8_t* b, uint8_t* out, int32_t count) {
    RunRows<AverageRowsBlock, Widths...>({a, b}, {out}, 0, UnitsOf(count));
  }
  // The last column of an odd width takes its own samples, as the scalar
  // kernel does.
  static void AverageQuads(const uint8_t* a, const uint8_t* b, uint8_t* out, int32_t width) {
    RunRows<AverageQuadsBlock, Widths...>({a, b}, {out}, 0, UnitsOf(width / 2));
    if (width > 0 && width % 2 != 0) {
      out[width >> 1] = static_cast<uint8_t>((a[width - 1] + b[width - 1] + 1) >> 1);
    }
  }
  static void AveragePairs(const uint8_t* a, uint8_t* out, int32_t width) {
    RunRows<AveragePairsBlock, Widths...>({a}, {out}, 0, UnitsOf(width / 2));
    if (width > 0 && width % 2 != 0) out[width >> 1] = a[width - 1];
  }

  static constexpr SourceLoadKernels kTable{&Deinterleave, &Unpack<true>, &Unpack<false>,
                                            &AverageRows,  &AverageQuads, &AveragePairs};
};

}  // namespace
}  // namespace idsp

#endif  // IDSP_SOURCE_SOURCE_LOAD_KERNELS_H
