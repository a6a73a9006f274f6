// The scalar RGB frame loop.
#include "rgb/rgb_converter.h"

#include "core/brightness.h"
#include "rgb/rgb_simd.h"

// Keeps the pointer to the output's pixel layout, not a copy, so the layout must outlive the
// converter. The writer is chosen once here, which spares StorePixel a choice by layout on every
// pixel.
CRgbConverter::CRgbConverter(const idsp::FormatDescriptor& output, uint32_t classCode)
    : bitsPerPixel(output.bitsPerPixel),
      pixels(output.rgb),
      storeRounded(RoundedWriterOf(output.rgb)) {
  classId = classCode;
}

CRgbConverter::~CRgbConverter() = default;

// Here rather than in the SIMD objects, so that the constructor and destructor
// every SIMD class calls (and the class's virtual table) are baseline code.
CRgbSimdConverter::CRgbSimdConverter(const idsp::FormatDescriptor& output, uint32_t classCode)
    : CRgbConverter(output, classCode) {}

CRgbSimdConverter::~CRgbSimdConverter() = default;

int32_t CRgbConverter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                               const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                               int32_t width, int32_t height, const ProcParams* params) {
  // Process is final and this call is virtual: a class changes its frame loop by overriding
  // ConvertFrame.
  return ConvertFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height, bitsPerPixel,
                      params);
}

// Block k takes luma columns 2k and 2k + 1 and chroma sample k: with a step of 4, block 3 reads
// luma 6 and 7 and chroma 3 and writes from byte 24. Nothing is checked against the width, so the
// caller must have 16 pixels left on both lines.
void CRgbConverter::ConvertRun(const uint8_t* yUpper, const uint8_t* yLower, const uint8_t* uRow,
                               const uint8_t* vRow, uint8_t* out0, uint8_t* out1, int32_t step,
                               const ProcParams* params) {
  for (int32_t k = 0; k < idsp::kRgbRunPixels / 2; ++k) {
    ConvertPixelQuad(yUpper[2 * k], yUpper[2 * k + 1], yLower[2 * k], yLower[2 * k + 1], uRow[k],
                     vRow[k], out0 + 2 * k * step, out1 + 2 * k * step, step, params);
  }
}

void CRgbConverter::ConvertRunInterlaced(const uint8_t* yUpper, const uint8_t* yLower,
                                         const uint8_t* uRowUpper, const uint8_t* vRowUpper,
                                         const uint8_t* uRowLower, const uint8_t* vRowLower,
                                         uint8_t* out0, uint8_t* out1, int32_t step,
                                         const ProcParams* params) {
  for (int32_t k = 0; k < idsp::kRgbRunPixels / 2; ++k) {
    ConvertPixelQuadInterlaced(yUpper[2 * k], yUpper[2 * k + 1], yLower[2 * k], yLower[2 * k + 1],
                               uRowUpper[k], vRowUpper[k], uRowLower[k], vRowLower[k],
                               out0 + 2 * k * step, out1 + 2 * k * step, step, params);
  }
}

// Walks the columns in twos, like the whole runs. For a width of 21 the last run has x = 16 and 5
// pixels: columns 0, 2 and 4 take chroma samples 8, 9 and 10, and the block at column 4 has no
// right pixel. The chroma rows must therefore hold a sample for an odd last column.
void CRgbConverter::ConvertClippedRun(const idsp::RgbLinePair& pair, int32_t x, int32_t pixels,
                                      int32_t step, int32_t lumaOffset) {
  // StoreBrightPixel expects an offset already limited, so it is limited once, ahead of the loop.
  const int32_t offset = idsp::LimitLumaOffset(lumaOffset);
  for (int32_t column = 0; column < pixels; column += 2) {
    const int32_t chroma = (x + column) >> 1;
    const bool hasRight = column + 1 < pixels;
    const ptrdiff_t left = static_cast<ptrdiff_t>(x + column) * step;
    // One line of the block: its left pixel and, inside the frame, its right.
    const auto storeLine = [&](const uint8_t* luma, const uint8_t* uRow, const uint8_t* vRow,
                               uint8_t* out) {
      // The terms are worked out per line, since the two lines may point at different chroma rows.
      const idsp::ChromaTerms terms = idsp::ChromaTermsOf(uRow[chroma], vRow[chroma]);
      StoreBrightPixel(luma[x + column], terms, out + left, offset);
      if (hasRight) StoreBrightPixel(luma[x + column + 1], terms, out + left + step, offset);
    };
    storeLine(pair.yUpper, pair.uUpper, pair.vUpper, pair.out0);
    // A pair that has a lower line needs its lower chroma pointers set even when both lines share
    // one row, because they are read here regardless.
    if (HasLower(pair)) storeLine(pair.yLower, pair.uLower, pair.vLower, pair.out1);
  }
}

// Chroma is indexed by x itself, not by x >> 1 as in the runs.
void CRgbConverter::ConvertPixelChromaLine(const uint8_t* luma, const uint8_t* uRow,
                                           const uint8_t* vRow, uint8_t* out, int32_t width,
                                           int32_t step, int32_t lumaOffset) {
  const int32_t offset = idsp::LimitLumaOffset(lumaOffset);
  for (int32_t x = 0; x < width; ++x) {
    StoreBrightPixel(luma[x], idsp::ChromaTermsOf(uRow[x], vRow[x]),
                     out + static_cast<ptrdiff_t>(x) * step, offset);
  }
}

int32_t CRgbConverter::ConvertFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                    const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                    int32_t width, int32_t height, int32_t bitsPerPixel,
                                    const ProcParams* params) {
  return ConvertFrameWith(idsp::kScalarRgb, dst, dstStride, srcY, srcU, srcV, srcStride, width,
                          height, bitsPerPixel, params);
}

// Goes to the kernels directly, not through ConvertFrame, so a class that overrides only one of
// the two would convert with different kernels depending on the entry used.
int32_t CRgbConverter::ConvertImage(const idsp::Frame& frame) {
  return ConvertImageWith(idsp::kScalarRgb, frame);
}

namespace idsp {
namespace {

// Whole runs of a pair as 2x2 blocks, the last partial run (and a last line
// alone) clipped to the frame; a pixel with a chroma sample of its own at a
// time at 4:4:4.
void ConvertPairScalar(const RgbLineContext& context, const RgbLinePair& pair) {
  CRgbConverter& converter = *context.converter;
  const int32_t width = context.width;
  const int32_t step = context.bytesPerPixel;
  const ProcParams* params = context.params;
  // Has to come before the runs, which halve x to find the chroma sample.
  if (HasPixelChroma(context)) {
    converter.ConvertPixelChromaLine(pair.yUpper, pair.uUpper, pair.vUpper, pair.out0, width,
                                     step, params->lumaOffset);
    if (HasLower(pair)) {
      converter.ConvertPixelChromaLine(pair.yLower, pair.uLower, pair.vLower, pair.out1, width,
                                       step, params->lumaOffset);
    }
    return;
  }
  for (int32_t x = 0; x < width; x += kRgbRunPixels) {
    const int32_t pixels = width - x < kRgbRunPixels ? width - x : kRgbRunPixels;
    // A width of 37 gives whole runs at 0 and 16 and a clipped one of 5 pixels at 32. Without a
    // lower line even full runs are clipped, because ConvertRun always reads and writes both
    // lines.
    if (pixels < kRgbRunPixels || !HasLower(pair)) {
      converter.ConvertClippedRun(pair, x, pixels, step, params->lumaOffset);
      continue;
    }
    // Output advances in bytes and chroma in half pixels: x = 16 with a step of 3 gives byte 48
    // and sample 8.
    const ptrdiff_t out = static_cast<ptrdiff_t>(x) * step;
    const int32_t sample = x >> 1;
    if (!SharesChroma(pair)) {
      converter.ConvertRunInterlaced(pair.yUpper + x, pair.yLower + x, pair.uUpper + sample,
                                     pair.vUpper + sample, pair.uLower + sample,
                                     pair.vLower + sample, pair.out0 + out, pair.out1 + out, step,
                                     params);
    } else {
      converter.ConvertRun(pair.yUpper + x, pair.yLower + x, pair.uUpper + sample,
                           pair.vUpper + sample, pair.out0 + out, pair.out1 + out, step, params);
    }
  }
}

}  // namespace

// The pair function takes its converter from the context, so one table serves every scalar class.
const RgbKernels kScalarRgb{&ConvertPairScalar, &ConvertStandardPairScalar, nullptr};

}  // namespace idsp
