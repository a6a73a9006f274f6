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
// the three U rows and the three V rows of the pair, and the output lines
// (the lower one null where there is none; its source lines are then the
// upper line's).
using BlendedPairLines = idsp::simd::LineSet<6, 6, 2>;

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
struct DeintRunBlock : idsp::PackedRunBlock<O> {
  using PackedRunBlock::PackedRunBlock;

  template <class Stores>
  void Run(const BlendedPairLines& lines, ptrdiff_t x) const {
    alignas(8) uint8_t luma[4][kGroupPixels];
    alignas(8) uint8_t chroma[2][kRunSamples];
    alignas(8) uint8_t discarded[kRgbRunPixels * kMaxBytesPerPixel];
    O::Store(luma[0], bright(Blend(&lines.luma[0], x)));
    O::Store(luma[1], bright(Blend(&lines.luma[0], x + kGroupPixels)));
    O::Store(luma[2], bright(Blend(&lines.luma[3], x)));
    O::Store(luma[3], bright(Blend(&lines.luma[3], x + kGroupPixels)));
    O::Store(chroma[0], Blend(&lines.chroma[0], x >> 1));
    O::Store(chroma[1], Blend(&lines.chroma[3], x >> 1));
    const ptrdiff_t offset = x * bytesPerPixel;
    converter.ConvertRunMmx(
        luma[0], luma[1], luma[2], luma[3], chroma[0], chroma[1], lines.out[0] + offset,
        lines.out[1] != nullptr ? lines.out[1] + offset : discarded, bytesPerPixel);
  }
};

template <class O>
using SseDeintRunBlock = DeintRunBlock;

// A pair's runs of 16 pixels, the last partial run staged.
void ConvertDeintPairSse(const idsp::RgbLineContext& context, const RgbDeintPair& pair) {
  const BlendLines& a = pair.yUpper;
  const BlendLines& b = pair.yLower;
  const BlendLines& u = pair.u;
  const BlendLines& v = pair.v;
  idsp::simd::ConvertLine<SseDeintRunBlock, O>(
      BlendedPairLines{{a.above, a.self, a.below, b.above, b.self, b.below},
                       {u.above, u.self, u.below, v.above, v.self, v.below},
                       {pair.out0, pair.out1}},
      context.width, context);
}

}  // namespace

namespace idsp {

const RgbDeintKernels kSseRgbDeint{&ConvertDeintPairSse, &ConvertStandardDeintPairScalar,
                                   &O::Finish};

}  // namespace idsp
