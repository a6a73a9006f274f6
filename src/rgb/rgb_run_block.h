// What the MMX and SSE RGB kernels share: a block is a run of 16 pixels of a
// line pair, packed through the converter's PackPixels, which serves every
// layout (so the bytes of an output pixel are the converter's). Only files
// compiled with SIMD flags include this header.
#ifndef IDSP_RGB_RGB_RUN_BLOCK_H
#define IDSP_RGB_RGB_RUN_BLOCK_H

#include <stdint.h>

#include "rgb/rgb_frame.h"
#include "rgb/rgb_simd.h"
#include "rgb/rgb_walks.h"
#include "simd/line.h"
#include "simd/pixel_ops.h"

namespace idsp {
namespace {

constexpr int32_t kMaxBytesPerPixel = 4;
// A run's pixels of a line go to the packer in groups of eight, beside the
// run's chroma samples of a row.
constexpr int32_t kGroupPixels = 8;
constexpr int32_t kRunSamples = kRgbRunPixels / 2;

template <class O>
struct PackedRunBlock : simd::BlockShape<O, kRgbRunPixels, kMaxBytesPerPixel> {
  explicit PackedRunBlock(const RgbLineContext& context)
      : converter(static_cast<CRgbSimdConverter&>(*context.converter)),
        bright(simd::BrightnessOf<O>(context.params->lumaOffset)),
        bytesPerPixel(context.bytesPerPixel) {}
  int32_t OutBytes() const { return bytesPerPixel; }

  CRgbSimdConverter& converter;
  simd::SaturatingDelta<O> bright;
  int32_t bytesPerPixel;
};

}  // namespace
}  // namespace idsp

#endif  // IDSP_RGB_RGB_RUN_BLOCK_H
