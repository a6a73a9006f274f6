// The scalar deinterlacing RGB frame loop.
#include "rgb/rgb_deint.h"

#include "core/brightness.h"
#include "rgb/rgb_deint_frame.h"

namespace idsp {
namespace {

// The exact 1-2-1 blend of sample i of three chroma rows.
int32_t BlendChroma(const BlendLines& rows, int32_t i) {
  return (rows.above[i] + 2 * rows.self[i] + rows.below[i] + 2) >> 2;
}

// The output luma of pixel x: its three source samples brightened, then
// blended. Lines used as they are blend three equal samples and so give the
// brightened sample.
int32_t BlendLuma(const BlendLines& lines, int32_t x, int32_t limitedOffset) {
  return (Brighten(lines.above[x], limitedOffset) + 2 * Brighten(lines.self[x], limitedOffset) +
          Brighten(lines.below[x], limitedOffset) + 2) >>
         2;
}

// The blended chroma terms of sample i of rows u and v.
ChromaTerms BlendedTermsOf(const BlendLines& u, const BlendLines& v, int32_t i) {
  return ChromaTermsOf(BlendChroma(u, i), BlendChroma(v, i));
}

// Blocks of 2x2 pixels sharing one chroma pair, stored upper-left,
// upper-right, lower-left, lower-right; the last column of an odd width and
// the last line of an odd height are stored alone. Lines with chroma rows of
// their own (4:2:2, 4:4:4) go one by one, every pixel with the terms of its
// pixel pair's sample or of its own. The luma handed over is final: luma16 =
// Y' * 16 with Y' already brightened.
void ConvertDeintPairScalar(const RgbLineContext& context, const RgbDeintPair& pair) {
  CRgbConverter& converter = *context.converter;
  const int32_t width = context.width;
  const int32_t step = context.bytesPerPixel;
  const int32_t offset = LimitLumaOffset(context.params->lumaOffset);
  const auto store = [&](int32_t luma, const ChromaTerms& terms, uint8_t* out) {
    converter.StorePixel(luma * 16, terms.blue, terms.red, terms.greenU, terms.greenV, out);
  };
  if (!SharesChroma(pair) || HasPixelChroma(context)) {
    const int32_t sampleShift = HasPixelChroma(context) ? 0 : 1;
    const auto line = [&](const BlendLines& luma, const BlendLines& u, const BlendLines& v,
                          uint8_t* out) {
      for (int32_t x = 0; x < width; ++x) {
        store(BlendLuma(luma, x, offset), BlendedTermsOf(u, v, x >> sampleShift),
              out + static_cast<ptrdiff_t>(x) * step);
      }
    };
    line(pair.yUpper, pair.u, pair.v, pair.out0);
    if (HasLower(pair)) line(pair.yLower, pair.uLower, pair.vLower, pair.out1);
    return;
  }
  for (int32_t x = 0; x < width; x += 2) {
    const int32_t sample = x >> 1;
    const ChromaTerms terms = BlendedTermsOf(pair.u, pair.v, sample);
    const bool hasRight = x + 1 < width;
    const ptrdiff_t left = static_cast<ptrdiff_t>(x) * step;
    store(BlendLuma(pair.yUpper, x, offset), terms, pair.out0 + left);
    if (hasRight) store(BlendLuma(pair.yUpper, x + 1, offset), terms, pair.out0 + left + step);
    if (!HasLower(pair)) continue;
    store(BlendLuma(pair.yLower, x, offset), terms, pair.out1 + left);
    if (hasRight) store(BlendLuma(pair.yLower, x + 1, offset), terms, pair.out1 + left + step);
  }
}

}  // namespace

const RgbDeintKernels kScalarRgbDeint{&ConvertDeintPairScalar, &ConvertStandardDeintPairScalar,
                                     nullptr};

}  // namespace idsp

CRgbDeintConverter::CRgbDeintConverter(const idsp::FormatDescriptor& output,
                                       uint32_t classCode)
    : WidenConvertFrame(output, classCode) {}
