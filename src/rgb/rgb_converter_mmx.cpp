// The MMX kernels of the RGB classes: runs of 16 pixels through PackPixels.
#include <string.h>

#include "simd/ops_64.h"

#include "rgb/rgb_frame.h"
#include "rgb/rgb_simd.h"
#include "rgb/rgb_walks.h"
#include "simd/pixel_ops.h"

namespace {

using idsp::kRgbRunPixels;
using idsp::RgbLinePair;
using O = idsp::simd::Ops64;
using BrightenBytes = idsp::simd::SaturatingDelta<O>;

constexpr int32_t kGroupPixels = 8;
constexpr int32_t kRunSamples = kRgbRunPixels / 2;
constexpr int32_t kMaxBytesPerPixel = 4;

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
                           int32_t bytesPerPixel, bool interlaced, const BrightenBytes& bright) {
  alignas(8) uint8_t luma[4][kGroupPixels];
  O::Store(luma[0], bright(O::Load(run.yUpper)));
  O::Store(luma[1], bright(O::Load(run.yUpper + kGroupPixels)));
  O::Store(luma[2], bright(O::Load(run.yLower)));
  O::Store(luma[3], bright(O::Load(run.yLower + kGroupPixels)));
  if (interlaced) {
    converter.ConvertRunInterlacedMmx(luma[0], luma[1], luma[2], luma[3], run.uUpper, run.vUpper,
                                      run.uLower, run.vLower, run.out0, run.out1, bytesPerPixel);
  } else {
    converter.ConvertRunMmx(luma[0], luma[1], luma[2], luma[3], run.uUpper, run.vUpper, run.out0,
                            run.out1, bytesPerPixel);
  }
}

// A run with fewer than 16 pixels, or without a lower line: its samples are
// copied into a zero-filled local block, converted there by the same run code,
// and only the frame's own pixels are copied out.
void ConvertStagedRun(CRgbSimdConverter& converter, const RgbLinePair& pair, int32_t x,
                      int32_t pixels, int32_t bytesPerPixel, bool interlaced,
                      const BrightenBytes& bright) {
  alignas(8) uint8_t luma[2][kRgbRunPixels] = {};
  alignas(8) uint8_t chroma[4][kRunSamples] = {};
  alignas(8) uint8_t out[2][kRgbRunPixels * kMaxBytesPerPixel];
  const int32_t sample = x >> 1;
  const size_t samples = static_cast<size_t>((pixels + 1) >> 1);
  memcpy(luma[0], pair.yUpper + x, static_cast<size_t>(pixels));
  if (HasLower(pair)) memcpy(luma[1], pair.yLower + x, static_cast<size_t>(pixels));
  memcpy(chroma[0], pair.uUpper + sample, samples);
  memcpy(chroma[1], pair.vUpper + sample, samples);
  memcpy(chroma[2], pair.uLower + sample, samples);
  memcpy(chroma[3], pair.vLower + sample, samples);
  const RunPlaces staged{luma[0],   luma[1],   chroma[0], chroma[1],
                         chroma[2], chroma[3], out[0],    out[1]};
  BrightenAndConvertRun(converter, staged, bytesPerPixel, interlaced, bright);
  const ptrdiff_t offset = static_cast<ptrdiff_t>(x) * bytesPerPixel;
  const size_t bytes = static_cast<size_t>(pixels) * bytesPerPixel;
  memcpy(pair.out0 + offset, out[0], bytes);
  if (HasLower(pair)) memcpy(pair.out1 + offset, out[1], bytes);
}

// A pair's runs of 16 pixels.
void ConvertPairMmx(const idsp::RgbLineContext& context, const RgbLinePair& pair) {
  CRgbSimdConverter& converter = static_cast<CRgbSimdConverter&>(*context.converter);
  const BrightenBytes bright = idsp::simd::BrightnessOf<O>(context.params->lumaOffset);
  const int32_t width = context.width;
  const int32_t bytesPerPixel = context.bytesPerPixel;
  const bool interlaced = context.params->interlaced != 0;
  for (int32_t x = 0; x < width; x += kRgbRunPixels) {
    const int32_t pixels = width - x < kRgbRunPixels ? width - x : kRgbRunPixels;
    if (pixels < kRgbRunPixels || !HasLower(pair)) {
      ConvertStagedRun(converter, pair, x, pixels, bytesPerPixel, interlaced, bright);
      continue;
    }
    const int32_t sample = x >> 1;
    const ptrdiff_t offset = static_cast<ptrdiff_t>(x) * bytesPerPixel;
    const RunPlaces run{pair.yUpper + x,      pair.yLower + x,      pair.uUpper + sample,
                        pair.vUpper + sample, pair.uLower + sample, pair.vLower + sample,
                        pair.out0 + offset,   pair.out1 + offset};
    BrightenAndConvertRun(converter, run, bytesPerPixel, interlaced, bright);
  }
}

}  // namespace

namespace idsp {

const RgbKernels kMmxRgb{&ConvertPairMmx, &O::Finish};

}  // namespace idsp
