// The SSE kernels of the deinterlacing RGB classes.
#include "rgb/rgb_deint_frame.h"
#include "rgb/rgb_run_block.h"
#include "simd/ops_64.h"

namespace {

using idsp::BlendLines;
using idsp::kGroupPixels;
using idsp::kMaxBytesPerPixel;
using idsp::kRgbRunPixels;
using idsp::kRunSamples;
using idsp::RgbDeintPair;
using O = idsp::simd::Ops64;

// A pair's lines: for each output line its three source lines (above,
// self, below; a line used as it stands names itself as both neighbours),
// the three U rows and the three V rows of the pair, or of each line where
// its lines have chroma rows of their own (kOwnRows, the upper line's first),
// and the output lines (the lower one null where there is none; its source
// lines are then the upper line's).
template <bool kOwnRows>
using BlendedPairLines = idsp::simd::LineSet<6, kOwnRows ? 12 : 6, 2>;

// avg(avg(p, m), avg(m, q)) for eight samples at i of three lines; three
// equal lines give the line itself.
O::Vec Blend(const uint8_t* const* lines, ptrdiff_t i) {
  const O::Vec middle = O::Load(lines[1] + i);
  return idsp::simd::NestedAverage<O>(O::Load(lines[0] + i), middle,
                                      O::Average(middle, O::Load(lines[2] + i)));
}

// One run of 16 pixels at pixel x of the pair's lines: the luma blended and
// then brightened, the chroma of samples x / 2 to x / 2 + 7 blended, handed to
// the run converter in local groups; a line alone converts its lower line
// into a local block that is thrown away.
template <bool kOwnRows>
struct DeintRunBlock : idsp::PackedRunBlock<O> {
  using idsp::PackedRunBlock<O>::PackedRunBlock;

  template <class Stores>
  void Run(const BlendedPairLines<kOwnRows>& lines, ptrdiff_t x) const {
    constexpr int kChromaRows = kOwnRows ? 4 : 2;
    alignas(8) uint8_t luma[4][kGroupPixels];
    alignas(8) uint8_t chroma[kChromaRows][kRunSamples];
    alignas(8) uint8_t discarded[kRgbRunPixels * kMaxBytesPerPixel];
    O::Store(luma[0], this->bright(Blend(&lines.luma[0], x)));
    O::Store(luma[1], this->bright(Blend(&lines.luma[0], x + kGroupPixels)));
    O::Store(luma[2], this->bright(Blend(&lines.luma[3], x)));
    O::Store(luma[3], this->bright(Blend(&lines.luma[3], x + kGroupPixels)));
    for (int row = 0; row < kChromaRows; ++row) {
      O::Store(chroma[row], Blend(&lines.chroma[3 * row], x >> 1));
    }
    const int32_t bytesPerPixel = this->bytesPerPixel;
    const ptrdiff_t offset = x * bytesPerPixel;
    uint8_t* const out1 = lines.out[1] != nullptr ? lines.out[1] + offset : discarded;
    if constexpr (kOwnRows) {
      this->converter.ConvertRunInterlacedMmx(luma[0], luma[1], luma[2], luma[3], chroma[0],
                                              chroma[1], chroma[2], chroma[3],
                                              lines.out[0] + offset, out1, bytesPerPixel);
    } else {
      this->converter.ConvertRunMmx(luma[0], luma[1], luma[2], luma[3], chroma[0], chroma[1],
                                    lines.out[0] + offset, out1, bytesPerPixel);
    }
  }
};

template <class O>
using SseDeintRunBlock = DeintRunBlock<false>;
template <class O>
using SseDeintRunBlockOwnRows = DeintRunBlock<true>;

// A pair whose pixels take a chroma sample each (4:4:4): the three source
// lines of each output line, then the three U and the three V rows of the
// upper line and of the lower one, at the luma's rate, and the output lines.
using BlendedPixelChromaLines = idsp::simd::LineSet<18, 0, 2>;

// A run of 16 pixels of each line of such a pair that is in the frame: the
// luma blended and then brightened, the chroma of its pixels blended.
struct DeintPixelChromaRunBlock : idsp::PackedRunBlock<O> {
  using PackedRunBlock::PackedRunBlock;

  template <class Stores>
  void Run(const BlendedPixelChromaLines& lines, ptrdiff_t x) const {
    for (int line = 0; line < 2; ++line) {
      if (lines.out[line] == nullptr) continue;
      alignas(8) uint8_t luma[2][kGroupPixels];
      alignas(8) uint8_t chroma[2][kRgbRunPixels];
      const uint8_t* const* sources = &lines.luma[3 * line];
      const uint8_t* const* rows = &lines.luma[6 + 6 * line];
      O::Store(luma[0], bright(Blend(sources, x)));
      O::Store(luma[1], bright(Blend(sources, x + kGroupPixels)));
      for (int plane = 0; plane < 2; ++plane) {
        O::Store(chroma[plane], Blend(&rows[3 * plane], x));
        O::Store(chroma[plane] + kGroupPixels, Blend(&rows[3 * plane], x + kGroupPixels));
      }
      converter.ConvertPixelChromaRunMmx(luma[0], luma[1], chroma[0], chroma[1],
                                         lines.out[line] + x * bytesPerPixel, bytesPerPixel);
    }
  }
};

template <class O>
using SseDeintPixelChromaRunBlock = DeintPixelChromaRunBlock;

// A pair's runs of 16 pixels, the last partial run staged.
void ConvertDeintPairSse(const idsp::RgbLineContext& context, const RgbDeintPair& pair) {
  const BlendLines& a = pair.yUpper;
  const BlendLines& b = pair.yLower;
  const BlendLines& u = pair.u;
  const BlendLines& v = pair.v;
  const BlendLines& uLower = pair.uLower;
  const BlendLines& vLower = pair.vLower;
  if (HasPixelChroma(context)) {
    idsp::simd::ConvertLine<SseDeintPixelChromaRunBlock, O>(
        BlendedPixelChromaLines{
            {a.above, a.self, a.below, b.above, b.self, b.below, u.above, u.self, u.below,
             v.above, v.self, v.below, uLower.above, uLower.self, uLower.below, vLower.above,
             vLower.self, vLower.below},
            {},
            {pair.out0, pair.out1}},
        context.width, context);
    return;
  }
  if (SharesChroma(pair)) {
    idsp::simd::ConvertLine<SseDeintRunBlock, O>(
        BlendedPairLines<false>{{a.above, a.self, a.below, b.above, b.self, b.below},
                                {u.above, u.self, u.below, v.above, v.self, v.below},
                                {pair.out0, pair.out1}},
        context.width, context);
    return;
  }
  idsp::simd::ConvertLine<SseDeintRunBlockOwnRows, O>(
      BlendedPairLines<true>{{a.above, a.self, a.below, b.above, b.self, b.below},
                             {u.above, u.self, u.below, v.above, v.self, v.below, uLower.above,
                              uLower.self, uLower.below, vLower.above, vLower.self,
                              vLower.below},
                             {pair.out0, pair.out1}},
      context.width, context);
}

}  // namespace

namespace idsp {

const RgbDeintKernels kSseRgbDeint{&ConvertDeintPairSse, &ConvertStandardDeintPairScalar,
                                   &O::Finish};

}  // namespace idsp
