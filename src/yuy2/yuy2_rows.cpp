#include "yuy2/yuy2_rows.h"

#include <string.h>

#include "core/brightness.h"

namespace idsp {
namespace {

// Sixteen bytes in the compiler's portable vector type: its baseline vector
// unit where there is one (SSE2 on x86-64), plain byte code elsewhere. The
// arithmetic is the same exact clamp as the per-pixel code.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));

// Without a vector unit GCC notes that passing such values changes the
// calling convention; these functions are internal to this file, so it
// does not matter.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

Bytes16 Load16(const uint8_t* bytes) {
  Bytes16 value;
  memcpy(&value, bytes, sizeof value);
  return value;
}

void Store16(uint8_t* bytes, Bytes16 value) { memcpy(bytes, &value, sizeof value); }

// The byte-wise interleave of the low (or high) halves of a and b.
Bytes16 InterleaveLow(Bytes16 a, Bytes16 b) {
  return __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}

Bytes16 InterleaveHigh(Bytes16 a, Bytes16 b) {
  return __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15,
                                 31);
}

// clamp(x + add - subtract, 0, 255) with one of add and subtract 0, without
// leaving the byte: min(x, 255 - add) + add saturates the addition and
// max(x, subtract) - subtract the subtraction.
class BrightenRun {
 public:
  explicit BrightenRun(SaturatingOffset offset)
      : add_(offset.add),
        addLimit_(Bytes16{} + static_cast<uint8_t>(255 - offset.add)),
        subtract_(Bytes16{} + offset.subtract) {}

  Bytes16 operator()(Bytes16 luma) const {
    const Bytes16 added = (luma < addLimit_ ? luma : addLimit_) + add_;
    return (added > subtract_ ? added : subtract_) - subtract_;
  }

 private:
  uint8_t add_;
  Bytes16 addLimit_;
  Bytes16 subtract_;
};

// Packs the whole runs of 32 pixels of a line whose luma is copied and whose
// chroma comes from one row; returns the number of pixels packed.
int32_t PackWholeRuns(uint8_t* dst, const uint8_t* luma, const uint8_t* u, const uint8_t* v,
                      int32_t width, const BrightenRun& brighten) {
  constexpr int32_t kRun = 32;
  int32_t x = 0;
  for (; x + kRun <= width; x += kRun, dst += 2 * kRun) {
    const Bytes16 lumaLow = brighten(Load16(luma + x));
    const Bytes16 lumaHigh = brighten(Load16(luma + x + 16));
    const Bytes16 rowU = Load16(u + x / 2);
    const Bytes16 rowV = Load16(v + x / 2);
    const Bytes16 chromaLow = InterleaveLow(rowU, rowV);
    const Bytes16 chromaHigh = InterleaveHigh(rowU, rowV);
    Store16(dst, InterleaveLow(lumaLow, chromaLow));
    Store16(dst + 16, InterleaveHigh(lumaLow, chromaLow));
    Store16(dst + 32, InterleaveLow(lumaHigh, chromaHigh));
    Store16(dst + 48, InterleaveHigh(lumaHigh, chromaHigh));
  }
  return x;
}

// One pixel pair at a time, except that packed lines run in whole runs of 32
// pixels first. The offset is limited to +-255, which gives the same clamp
// for every offset and keeps the sums in range.
class ScalarKernel {
 public:
  ScalarKernel(int32_t width, int32_t lumaOffset)
      : width_(width),
        offset_(LimitLumaOffset(lumaOffset)),
        brightenRun_(SplitLumaOffset(lumaOffset)) {}

  template <SectionShape kShape>
  void Run(const Yuy2Section& section) const {
    if constexpr (kShape == SectionShape::kPackedLine) {
      PackLine(section);
    } else if constexpr (kShape == SectionShape::kPairChroma) {
      BlendPairChroma(section);
    } else {
      BlendLine(section);
    }
  }

 private:
  uint8_t Bright(uint8_t sample) const { return Brighten(sample, offset_); }

  static uint8_t Blend(int32_t above, int32_t own, int32_t below) {
    return static_cast<uint8_t>((above + 2 * own + below + 2) >> 2);
  }

  void PackLine(const Yuy2Section& section) const {
    const uint8_t* luma = section.luma[kOwnLine];
    const uint8_t* u = section.chroma[kURows + kOwnRow];
    const uint8_t* v = section.chroma[kVRows + kOwnRow];
    uint8_t* dst = section.out[0];
    int32_t x = PackWholeRuns(dst, luma, u, v, width_, brightenRun_);
    dst += 2 * static_cast<ptrdiff_t>(x);
    for (; x + 1 < width_; x += 2, dst += 4) {
      dst[0] = Bright(luma[x]);
      dst[1] = u[x >> 1];
      dst[2] = Bright(luma[x + 1]);
      dst[3] = v[x >> 1];
    }
    if (x < width_) {
      dst[0] = Bright(luma[x]);
      dst[1] = u[x >> 1];
    }
  }

  // Pixel x's chroma byte, U at even x and V at odd, each blended from its
  // three rows.
  void BlendPairChroma(const Yuy2Section& section) const {
    const auto& row = section.chroma;
    for (int32_t x = 0; x < width_; ++x) {
      const int rows = (x & 1) == 0 ? kURows : kVRows;
      const int32_t k = x >> 1;
      section.out[0][x] = Blend(row[rows + kRowAbove][k], row[rows + kOwnRow][k],
                                row[rows + kRowBelow][k]);
    }
  }

  void BlendLine(const Yuy2Section& section) const {
    const uint8_t* above = section.luma[kLineAbove];
    const uint8_t* own = section.luma[kOwnLine];
    const uint8_t* below = section.luma[kLineBelow];
    const uint8_t* chroma = section.luma[kPairChromaRow];
    uint8_t* dst = section.out[0];
    for (int32_t x = 0; x < width_; ++x) {
      dst[2 * x] = Blend(Bright(above[x]), Bright(own[x]), Bright(below[x]));
      dst[2 * x + 1] = chroma[x];
    }
  }

  int32_t width_;
  int32_t offset_;
  BrightenRun brightenRun_;
};

template <SectionShape kShape>
void ConvertSection(const Yuy2Section& section, int32_t width, int32_t lumaOffset) {
  ScalarKernel(width, lumaOffset).Run<kShape>(section);
}

}  // namespace

// Line by line, as the SIMD kernels (yuy2_kernels.h).
const Yuy2Kernels kScalarYuy2Pack{
    {&ConvertSection<SectionShape::kPackedLine>, nullptr, nullptr, nullptr}, nullptr, nullptr};

const Yuy2Kernels kScalarYuy2Deint{
    {nullptr, &ConvertSection<SectionShape::kPairChroma>,
     &ConvertSection<SectionShape::kBlendedLine>, nullptr},
    nullptr,
    nullptr};

}  // namespace idsp
