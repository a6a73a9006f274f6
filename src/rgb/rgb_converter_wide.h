// The wide RGB converters: the arithmetic of the MMX classes (brightness by
// saturating add and subtract, multiply-high chroma terms, floored channels
// clamped to 0..255, fourth byte 0) on 128-bit (SSE2) and 256-bit (AVX2)
// registers, byte for byte the output of the MMX class each one extends, with
// the same class ID. Each owns its frame loop with the packing inlined; the
// walk over the lines is the plain code below, the kernels live in the files
// compiled for their instruction set.
#ifndef IDSP_RGB_RGB_CONVERTER_WIDE_H
#define IDSP_RGB_RGB_CONVERTER_WIDE_H

#include "core/brightness.h"
#include "rgb/rgb_converter_mmx.h"
#include "rgb/rgb_frame.h"

namespace idsp {

// Converts one line of width pixels from its luma and its chroma row, reading
// and writing only the line's own samples and pixels.
using RgbLineConverter = void (*)(const uint8_t* luma, const uint8_t* u, const uint8_t* v,
                                  uint8_t* out, int32_t width, SaturatingOffset offset);
// The same for two lines that share their chroma row, converted together so
// that the chroma terms are computed once for both.
using RgbPairConverter = void (*)(const uint8_t* lumaUpper, const uint8_t* lumaLower,
                                  const uint8_t* u, const uint8_t* v, uint8_t* out0, uint8_t* out1,
                                  int32_t width, SaturatingOffset offset);

// The converters of one layout and instruction set.
struct RgbLayoutConverters {
  RgbLineConverter line;
  RgbPairConverter pair;
};

// The frame loop of the wide classes: the line pairs of the plain walk, both
// lines of a pair converted together when they share a chroma row, else (an
// interlaced frame, a last line alone) each with the row that serves it.
// Returns 0.
int32_t ConvertRgbFrameWide(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                            const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                            int32_t width, int32_t height, int32_t bitsPerPixel,
                            const ProcParams* params, const RgbLayoutConverters& converters);

// The converters of the four layouts for one instruction set, defined in the
// file compiled for it.
struct RgbLineConverters {
  RgbLayoutConverters rgb32;
  RgbLayoutConverters rgb24;
  RgbLayoutConverters rgb565;
  RgbLayoutConverters rgb555;
};

// The wide kernels stream whole blocks past the cache where the output lines
// are aligned for it; streaming stores are weakly ordered, so every frame
// loop ends with this fence, which makes them visible to other threads
// before Process returns. Defined in the SSE2 file: the caller must run SSE2.
void FinishStreamingStoresSse2();

extern const RgbLineConverters kRgbLinesSse2;
extern const RgbLineConverters kRgbLinesAvx2;

}  // namespace idsp

// A wide class: the frame loop of ConvertRgbFrameWide with the converters of
// its layout and instruction set, which the processor must offer.
#define IDSP_WIDE_RGB_CLASS(Wide, Base)                                               \
  class Wide : public Base {                                                          \
   public:                                                                            \
    int32_t ConvertFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,        \
                         const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride, \
                         int32_t width, int32_t height, int32_t bitsPerPixel,         \
                         const ProcParams* params) override;                          \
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
