// The wide RGB converters: the arithmetic of the MMX classes (brightness by
// saturating add and subtract, multiply-high chroma terms, floored channels,
// saturating packs, fourth byte 0) on 128-bit (SSE2) and 256-bit (AVX2)
// registers, byte for byte the output of the MMX class each one extends, with
// the same class ID. Each owns its frame loop with the packing inlined; the
// walk over line pairs is the plain code below, the kernels live in the files
// compiled for their instruction set.
#ifndef IDSP_RGB_RGB_CONVERTER_WIDE_H
#define IDSP_RGB_RGB_CONVERTER_WIDE_H

#include "core/brightness.h"
#include "rgb/rgb_converter_mmx.h"
#include "rgb/rgb_frame.h"

namespace idsp {

// Converts the whole width of one line pair: both lines, or the upper one
// alone when the pair has no lower line. Only the pair's own pixels are read
// and written.
using RgbPairConverter = void (*)(const RgbLinePair& pair, int32_t width, SaturatingOffset offset);

struct RgbPairConverters {
  RgbPairConverter progressive;
  RgbPairConverter interlaced;  // each line with its own chroma row
};

// The frame loop of the wide classes: the line pairs of the plain walk, each
// handed to the pair converter of the frame's chroma siting. Returns 0.
int32_t ConvertRgbFrameInPairs(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                               const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                               int32_t width, int32_t height, int32_t bitsPerPixel,
                               const ProcParams* params, const RgbPairConverters& converters);

// The pair converters of each layout, defined in the files compiled for
// their instruction set.
extern const RgbPairConverters kRgb32PairsSse2;
extern const RgbPairConverters kRgb24PairsSse2;
extern const RgbPairConverters kRgb565PairsSse2;
extern const RgbPairConverters kRgb555PairsSse2;
extern const RgbPairConverters kRgb32PairsAvx2;
extern const RgbPairConverters kRgb24PairsAvx2;
extern const RgbPairConverters kRgb565PairsAvx2;
extern const RgbPairConverters kRgb555PairsAvx2;

}  // namespace idsp

// A wide class: the frame loop of ConvertRgbFrameInPairs with the pair
// converters of its layout and instruction set, which the processor must
// offer.
#define IDSP_WIDE_RGB_CLASS(Wide, Base)                                                         \
  class Wide : public Base {                                                                    \
   public:                                                                                      \
    int32_t ConvertFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,                  \
                         const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,           \
                         int32_t width, int32_t height, int32_t bitsPerPixel,                   \
                         const ProcParams* params) override;                                    \
  }

// 16 pixels of a line per step (SSE2).
IDSP_WIDE_RGB_CLASS(CRgb32ConverterSse2, CRgb32ConverterMmx);
IDSP_WIDE_RGB_CLASS(CRgb24ConverterSse2, CRgb24ConverterMmx);
IDSP_WIDE_RGB_CLASS(CRgb565ConverterSse2, CRgb565ConverterMmx);
IDSP_WIDE_RGB_CLASS(CRgb555ConverterSse2, CRgb555ConverterMmx);

// 32 pixels of a line per step (AVX2).
IDSP_WIDE_RGB_CLASS(CRgb32ConverterAvx2, CRgb32ConverterMmx);
IDSP_WIDE_RGB_CLASS(CRgb24ConverterAvx2, CRgb24ConverterMmx);
IDSP_WIDE_RGB_CLASS(CRgb565ConverterAvx2, CRgb565ConverterMmx);
IDSP_WIDE_RGB_CLASS(CRgb555ConverterAvx2, CRgb555ConverterMmx);

#undef IDSP_WIDE_RGB_CLASS

#endif  // IDSP_RGB_RGB_CONVERTER_WIDE_H
