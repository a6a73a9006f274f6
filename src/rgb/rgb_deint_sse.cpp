// The SSE kernels of the deinterlacing RGB classes.
#include <string.h>

#include "simd/ops_64.h"

#include "rgb/rgb_deint_frame.h"
#include "rgb/rgb_simd.h"
#include "rgb/rgb_walks.h"
#include "simd/pixel_ops.h"

namespace {

using idsp::BlendLines;
using idsp::kRgbRunPixels;
using idsp::RgbDeintPair;
using O = idsp::simd::Ops64;
using BrightenBytes = idsp::simd::SaturatingDelta<O>;

constexpr int32_t kGroupPixels = 8;
constexpr int32_t kRunSamples = kRgbRunPixels / 2;
constexpr int32_t kMaxBytesPerPixel = 4;

// avg(avg(p, m), avg(m, q)) for eight samples at i of three lines; three
// equal lines give the line itself.
O::Vec Blend(const BlendLines& lines, ptrdiff_t i) {
  const O::Vec middle = O::Load(lines.self + i);
  return idsp::simd::NestedAverage<O>(O::Load(lines.above + i), middle,
                                      O::Average(middle, O::Load(lines.below + i)));
}

// One run of 16 pixels at pixel x of the pair's lines: the luma blended and
// then brightened, the chroma of samples x / 2 to x / 2 + 7 blended, handed to
// the run converter in local groups.
void ConvertDeintRun(CRgbSimdConverter& converter, const RgbDeintPair& pair, ptrdiff_t x,
                     uint8_t* out0, uint8_t* out1, int32_t bytesPerPixel,
                     const BrightenBytes& bright) {
  alignas(8) uint8_t luma[4][kGroupPixels];
  alignas(8) uint8_t chroma[2][kRunSamples];
  O::Store(luma[0], bright(Blend(pair.yUpper, x)));
  O::Store(luma[1], bright(Blend(pair.yUpper, x + kGroupPixels)));
  O::Store(luma[2], bright(Blend(pair.yLower, x)));
  O::Store(luma[3], bright(Blend(pair.yLower, x + kGroupPixels)));
  O::Store(chroma[0], Blend(pair.u, x >> 1));
  O::Store(chroma[1], Blend(pair.v, x >> 1));
  converter.ConvertRunMmx(luma[0], luma[1], luma[2], luma[3], chroma[0], chroma[1], out0, out1,
                          bytesPerPixel);
}

// Copies count samples at i of each of the three lines into zero-filled
// local lines and names those.
template <size_t kLength>
BlendLines StageLines(const BlendLines& lines, ptrdiff_t i, size_t count,
                      uint8_t (&staged)[3][kLength]) {
  memcpy(staged[0], lines.above + i, count);
  memcpy(staged[1], lines.self + i, count);
  memcpy(staged[2], lines.below + i, count);
  return BlendLines{staged[0], staged[1], staged[2]};
}

// A run with fewer than 16 pixels, or without a lower line: its source
// samples are copied into zero-filled local lines, converted there by the
// same run code into a local block, and only the frame's own pixels are
// copied out.
void ConvertStagedDeintRun(CRgbSimdConverter& converter, const RgbDeintPair& pair, int32_t x,
                           int32_t pixels, int32_t bytesPerPixel, const BrightenBytes& bright) {
  alignas(8) uint8_t upper[3][kRgbRunPixels] = {};
  alignas(8) uint8_t lower[3][kRgbRunPixels] = {};
  alignas(8) uint8_t u[3][kRunSamples] = {};
  alignas(8) uint8_t v[3][kRunSamples] = {};
  alignas(8) uint8_t out[2][kRgbRunPixels * kMaxBytesPerPixel];
  const ptrdiff_t sample = x >> 1;
  const size_t samples = static_cast<size_t>((pixels + 1) >> 1);
  const size_t lumaCount = static_cast<size_t>(pixels);
  const RgbDeintPair staged{StageLines(pair.yUpper, x, lumaCount, upper),
                            StageLines(pair.yLower, x, lumaCount, lower),
                            StageLines(pair.u, sample, samples, u),
                            StageLines(pair.v, sample, samples, v),
                            out[0],
                            out[1]};
  ConvertDeintRun(converter, staged, 0, out[0], out[1], bytesPerPixel, bright);
  const ptrdiff_t offset = static_cast<ptrdiff_t>(x) * bytesPerPixel;
  const size_t bytes = static_cast<size_t>(pixels) * bytesPerPixel;
  memcpy(pair.out0 + offset, out[0], bytes);
  if (HasLower(pair)) memcpy(pair.out1 + offset, out[1], bytes);
}

// Whole runs of 16 pixels in place, the last partial run and a last line
// alone staged through local blocks, so that only the frame's own samples and
// pixels are read and written.
void ConvertDeintPairSse(const idsp::RgbLineContext& context, const RgbDeintPair& pair) {
  CRgbSimdConverter& converter = static_cast<CRgbSimdConverter&>(*context.converter);
  const BrightenBytes bright = idsp::simd::BrightnessOf<O>(context.params->lumaOffset);
  const int32_t width = context.width;
  const int32_t bytesPerPixel = context.bytesPerPixel;
  for (int32_t x = 0; x < width; x += kRgbRunPixels) {
    const int32_t pixels = width - x < kRgbRunPixels ? width - x : kRgbRunPixels;
    if (pixels < kRgbRunPixels || !HasLower(pair)) {
      ConvertStagedDeintRun(converter, pair, x, pixels, bytesPerPixel, bright);
      continue;
    }
    const ptrdiff_t offset = static_cast<ptrdiff_t>(x) * bytesPerPixel;
    ConvertDeintRun(converter, pair, x, pair.out0 + offset, pair.out1 + offset, bytesPerPixel,
                    bright);
  }
}

}  // namespace

namespace idsp {

const RgbDeintKernels kSseRgbDeint{&ConvertDeintPairSse, &O::Finish};

}  // namespace idsp
