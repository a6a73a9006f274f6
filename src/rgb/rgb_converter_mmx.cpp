// The MMX kernels of the RGB classes: runs of 16 pixels through PackPixels.
#include "rgb/rgb_run_block.h"
#include "simd/ops_64.h"

namespace {

using idsp::kGroupPixels;
using idsp::kMaxBytesPerPixel;
using idsp::kRgbRunPixels;
using idsp::RgbLinePair;
using O = idsp::simd::Ops64;
using BrightenBytes = idsp::simd::SaturatingDelta<O>;

// Where one run's samples are read and its pixels written.
struct RunPlaces {
  const uint8_t* yUpper;
  const uint8_t* yLower;
  const uint8_t* uUpper;
  const uint8_t* vUpper;
  const uint8_t* uLower;
  const uint8_t* vLower;
  uint8_t* out0;
  uint8_t* out1;
};

// Brightens the run's 16 luma samples of each line into four local groups and
// converts them.
void BrightenAndConvertRun(CRgbSimdConverter& converter, const RunPlaces& run,
                           int32_t bytesPerPixel, const BrightenBytes& bright) {
  alignas(8) uint8_t luma[4][kGroupPixels];
  O::Store(luma[0], bright(O::Load(run.yUpper)));
  O::Store(luma[1], bright(O::Load(run.yUpper + kGroupPixels)));
  O::Store(luma[2], bright(O::Load(run.yLower)));
  O::Store(luma[3], bright(O::Load(run.yLower + kGroupPixels)));
  if (run.uLower != run.uUpper || run.vLower != run.vUpper) {
    converter.ConvertRunInterlacedMmx(luma[0], luma[1], luma[2], luma[3], run.uUpper, run.vUpper,
                                      run.uLower, run.vLower, run.out0, run.out1, bytesPerPixel);
  } else {
    converter.ConvertRunMmx(luma[0], luma[1], luma[2], luma[3], run.uUpper, run.vUpper, run.out0,
                            run.out1, bytesPerPixel);
  }
}

// A pair's lines: luma of the upper and the lower line (null where there
// is none), the U and V rows of the upper line then of the lower one, and the
// output lines.
using PairLines = idsp::simd::LineSet<2, 4, 2>;

// A run of 16 pixels of both lines of a pair; a line alone converts a lower
// line from its own samples into a local block that is thrown away.
struct RunBlock : idsp::PackedRunBlock<O> {
  using PackedRunBlock::PackedRunBlock;

  template <class Stores>
  void Run(const PairLines& lines, ptrdiff_t x) const {
    alignas(8) uint8_t discarded[kRgbRunPixels * kMaxBytesPerPixel];
    const bool hasLower = lines.out[1] != nullptr;
    const ptrdiff_t sample = x >> 1;
    const ptrdiff_t offset = x * bytesPerPixel;
    const RunPlaces run{lines.luma[0] + x,        (hasLower ? lines.luma[1] : lines.luma[0]) + x,
                        lines.chroma[0] + sample, lines.chroma[1] + sample,
                        lines.chroma[2] + sample, lines.chroma[3] + sample,
                        lines.out[0] + offset,    hasLower ? lines.out[1] + offset : discarded};
    BrightenAndConvertRun(converter, run, bytesPerPixel, bright);
  }
};

template <class O>
using MmxRunBlock = RunBlock;

// A pair whose pixels take a chroma sample each (4:4:4): the luma of its
// lines, then the U and V rows of the upper line and of the lower one, at the
// luma's rate, and the output lines.
using PixelChromaLines = idsp::simd::LineSet<6, 0, 2>;

// A run of 16 pixels of each line of such a pair that is in the frame.
struct PixelChromaRunBlock : idsp::PackedRunBlock<O> {
  using PackedRunBlock::PackedRunBlock;

  template <class Stores>
  void Run(const PixelChromaLines& lines, ptrdiff_t x) const {
    for (int line = 0; line < 2; ++line) {
      if (lines.out[line] == nullptr) continue;
      alignas(8) uint8_t luma[2][kGroupPixels];
      O::Store(luma[0], bright(O::Load(lines.luma[line] + x)));
      O::Store(luma[1], bright(O::Load(lines.luma[line] + x + kGroupPixels)));
      converter.ConvertPixelChromaRunMmx(luma[0], luma[1], lines.luma[2 + 2 * line] + x,
                                         lines.luma[3 + 2 * line] + x,
                                         lines.out[line] + x * bytesPerPixel, bytesPerPixel);
    }
  }
};

template <class O>
using MmxPixelChromaRunBlock = PixelChromaRunBlock;

// A pair's runs of 16 pixels, the last partial run staged.
void ConvertPairMmx(const idsp::RgbLineContext& context, const RgbLinePair& pair) {
  if (HasPixelChroma(context)) {
    idsp::simd::ConvertLine<MmxPixelChromaRunBlock, O>(
        PixelChromaLines{
            {pair.yUpper, pair.yLower, pair.uUpper, pair.vUpper, pair.uLower, pair.vLower},
            {},
            {pair.out0, pair.out1}},
        context.width, context);
    return;
  }
  idsp::simd::ConvertLine<MmxRunBlock, O>(
      PairLines{{pair.yUpper, pair.yLower},
                {pair.uUpper, pair.vUpper, pair.uLower, pair.vLower},
                {pair.out0, pair.out1}},
      context.width, context);
}

}  // namespace

namespace idsp {

const RgbKernels kMmxRgb{&ConvertPairMmx, &ConvertStandardPairScalar, &O::Finish};

}  // namespace idsp
