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

// The frame loop of the wide classes: the lines of the plain walk, each with
// the chroma row that serves it, converted one after the other. Line by line
// rather than in pairs: the chroma terms are computed once per line, a cheap
// price for writing a single output stream at a time. Returns 0.
int32_t ConvertRgbFrameByLines(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                               const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                               int32_t width, int32_t height, int32_t bitsPerPixel,
                               const ProcParams* params, RgbLineConverter convertLine);

// The line converters of the four layouts for one instruction set, defined in
// the file compiled for it.
struct RgbLineConverters {
  RgbLineConverter rgb32;
  RgbLineConverter rgb24;
  RgbLineConverter rgb565;
  RgbLineConverter rgb555;
};

extern const RgbLineConverters kRgbLinesSse2;
extern const RgbLineConverters kRgbLinesAvx2;

}  // namespace idsp

// A wide class: the frame loop of ConvertRgbFrameByLines with the line
// converter of its layout and instruction set, which the processor must
// offer.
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
