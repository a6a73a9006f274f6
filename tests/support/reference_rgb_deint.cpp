/*
 * Computes the expected deinterlaced RGB frame pixel by pixel: luma is blended over three lines
 * and chroma over three rows, and the results go through the colour and packing steps of the plain
 * RGB model. The variant decides the blend formula, whether brightness is added before or after
 * it, and the rounding of the channels.
 */
#include "reference_rgb_deint.h"

#include "reference_common.h"

namespace idsp_test {
namespace {

int32_t RoundingAverage(int32_t a, int32_t b) { return (a + b + 1) / 2; }

int32_t Blend(int32_t p, int32_t m, int32_t q, DeintVariant variant) {
  if (variant == DeintVariant::kScalar) return (p + 2 * m + q + 2) / 4;
  // Each average rounds up, so the result can exceed the exact blend: 0, 0, 1 give averages 0 and
  // 1, then 1, where the scalar form gives 3 / 4 = 0.
  return RoundingAverage(RoundingAverage(p, m), RoundingAverage(m, q));
}

// One output luma sample from the samples above (p), itself (m) and below (q).
int32_t BlendedLuma(int32_t p, int32_t m, int32_t q, int32_t lumaOffset, DeintVariant variant) {
  if (variant == DeintVariant::kScalar) {
    return Blend(Bright(p, lumaOffset), Bright(m, lumaOffset), Bright(q, lumaOffset), variant);
  }
  // Brightening after the blend changes what the clamp cuts: 250, 250, 100 with offset 10 give 213
  // + 10 = 223, against 219 in the scalar order.
  return Bright(Blend(p, m, q, variant), lumaOffset);
}

RgbArithmetic ArithmeticOf(DeintVariant variant) {
  return variant == DeintVariant::kScalar ? RgbArithmetic::kRounded : RgbArithmetic::kFloored;
}

int32_t OutputLuma(const ModelSamples& source, int32_t x, int32_t line, int32_t lumaOffset,
                   DeintVariant variant) {
  const int32_t m = source.Y(x, line);
  // The end lines have no neighbour on one side, so they are only brightened; a single-line source
  // also ends here.
  if (line == 0 || line == source.height - 1) return Bright(m, lumaOffset);
  return BlendedLuma(source.Y(x, line - 1), m, source.Y(x, line + 1), lumaOffset, variant);
}

struct Chroma {
  int32_t u;
  int32_t v;
};

// The chroma of column i for a line: of its pair's row (4:2:0) or of its own.
Chroma OutputChroma(const ModelSamples& source, int32_t i, int32_t line, DeintVariant variant) {
  const int32_t row = source.siting == idsp::ChromaSiting::k420 ? line / 2 : line;
  const int32_t rows = source.Rows();
  if (row == 0 || row == rows - 1) return Chroma{source.U(i, row), source.V(i, row)};
  return Chroma{Blend(source.U(i, row - 1), source.U(i, row), source.U(i, row + 1), variant),
                Blend(source.V(i, row - 1), source.V(i, row), source.V(i, row + 1), variant)};
}

}  // namespace

void ModelRgbDeintFrame(uint8_t* dst, const FrameCase& frame, const SourceFrame& source,
                        const idsp::RgbLayout& layout, DeintVariant variant) {
  ModelRgbDeintFrame(dst, frame, SamplesOf(source), layout, variant);
}

void ModelRgbDeintFrame(uint8_t* dst, const FrameCase& frame, const ModelSamples& source,
                        const idsp::RgbLayout& layout, DeintVariant variant) {
  const int64_t bytesPerPixel = layout.bytesPerPixel;
  const RgbArithmetic arithmetic = ArithmeticOf(variant);
  for (int32_t line = 0; line < frame.height; ++line) {
    uint8_t* out = dst + line * int64_t{frame.dstStride} * bytesPerPixel;
    for (int32_t x = 0; x < frame.width; ++x) {
      const Chroma chroma = OutputChroma(source, source.ColumnOf(x), line, variant);
      const int32_t luma = OutputLuma(source, x, line, frame.lumaOffset, variant);
      // The offset is 0 because OutputLuma has already added it; passing it again would brighten
      // twice.
      const RgbPixel pixel = ModelRgbPixel(luma, chroma.u, chroma.v, 0, arithmetic);
      StoreModelPixel(ModelPixelBytes(pixel, layout, arithmetic), out + x * bytesPerPixel);
    }
  }
}

}  // namespace idsp_test
