// The MMX run converters: chroma centred and widened, the four chroma terms by
// multiply-high, spread over pixel pairs and handed to PackPixels.
#include "simd/ops_64.h"

#include "rgb/rgb_pixel.h"
#include "rgb/rgb_simd.h"

namespace {

using idsp::Int16x4;
using O = idsp::simd::Ops64;

// Eight chroma samples s as (s - 128) * 256 in 16-bit lanes: flipping the top
// bit makes the signed byte s - 128, and unpacking it above a zero byte
// multiplies it by 256. Samples 0-3 go to low, 4-7 to high.
void CentreChroma(const uint8_t* row, Int16x4* low, Int16x4* high) {
  const O::Vec centred = O::Xor(O::Load(row), O::Splat8(0x80));
  O::Store(low, O::InterleaveLow8(O::Zero(), centred));
  O::Store(high, O::InterleaveHigh8(O::Zero(), centred));
}

// The terms of eight pixels: pixels 2m and 2m + 1 share the terms of sample m.
struct HalfRunTerms {
  Int16x4 blueLo, redLo, greenULo, greenVLo;
  Int16x4 blueHi, redHi, greenUHi, greenVHi;
};

// floor(a * coefficient / 65536) per lane, which for a = (s - 128) * 256 is
// exactly floor((s - 128) * coefficient / 256), the scalar term; then lanes
// 0, 0, 1, 1 to low and 2, 2, 3, 3 to high.
void SpreadTerm(O::Vec centred, int16_t coefficient, Int16x4* low, Int16x4* high) {
  const O::Vec term = O::MultiplyHigh16(centred, O::Splat16(coefficient));
  O::Store(low, O::InterleaveLow16(term, term));
  O::Store(high, O::InterleaveHigh16(term, term));
}

HalfRunTerms TermsOf(const Int16x4* uVec, const Int16x4* vVec) {
  const O::Vec u = O::Load(uVec);
  const O::Vec v = O::Load(vVec);
  HalfRunTerms terms;
  SpreadTerm(u, idsp::kBlueFromU, &terms.blueLo, &terms.blueHi);
  SpreadTerm(v, idsp::kRedFromV, &terms.redLo, &terms.redHi);
  SpreadTerm(u, idsp::kGreenFromU, &terms.greenULo, &terms.greenUHi);
  SpreadTerm(v, idsp::kGreenFromV, &terms.greenVLo, &terms.greenVHi);
  return terms;
}

// floor(a * coefficient / 65536) per lane: the term of each of four pixels
// that take a sample each.
Int16x4 PixelTerm(const Int16x4& centred, int16_t coefficient) {
  Int16x4 term;
  O::Store(&term, O::MultiplyHigh16(O::Load(&centred), O::Splat16(coefficient)));
  return term;
}

// The terms of eight pixels with a sample each, from the samples at uRow and
// vRow.
HalfRunTerms PixelTermsOf(const uint8_t* uRow, const uint8_t* vRow) {
  Int16x4 uLow, uHigh, vLow, vHigh;
  CentreChroma(uRow, &uLow, &uHigh);
  CentreChroma(vRow, &vLow, &vHigh);
  return HalfRunTerms{PixelTerm(uLow, idsp::kBlueFromU),   PixelTerm(vLow, idsp::kRedFromV),
                      PixelTerm(uLow, idsp::kGreenFromU),  PixelTerm(vLow, idsp::kGreenFromV),
                      PixelTerm(uHigh, idsp::kBlueFromU),  PixelTerm(vHigh, idsp::kRedFromV),
                      PixelTerm(uHigh, idsp::kGreenFromU), PixelTerm(vHigh, idsp::kGreenFromV)};
}

void Pack(CRgbSimdConverter& converter, const uint8_t* luma, const HalfRunTerms& terms,
          uint8_t* out) {
  converter.PackPixels(luma, &terms.blueLo, &terms.redLo, &terms.greenULo, &terms.greenVLo,
                       &terms.blueHi, &terms.redHi, &terms.greenUHi, &terms.greenVHi, out);
}

}  // namespace

void CRgbSimdConverter::ConvertHalfRunMmx(const uint8_t* yUpper, const uint8_t* yLower,
                                          const Int16x4* uVec, const Int16x4* vVec, uint8_t* out0,
                                          uint8_t* out1) {
  const HalfRunTerms terms = TermsOf(uVec, vVec);
  Pack(*this, yUpper, terms, out0);
  Pack(*this, yLower, terms, out1);
}

void CRgbSimdConverter::ConvertHalfRunInterlacedMmx(const uint8_t* yUpper, const uint8_t* yLower,
                                                    const Int16x4* uVecUpper,
                                                    const Int16x4* vVecUpper,
                                                    const Int16x4* uVecLower,
                                                    const Int16x4* vVecLower, uint8_t* out0,
                                                    uint8_t* out1) {
  Pack(*this, yUpper, TermsOf(uVecUpper, vVecUpper), out0);
  Pack(*this, yLower, TermsOf(uVecLower, vVecLower), out1);
}

void CRgbSimdConverter::ConvertRunMmx(const uint8_t* yUpperLo, const uint8_t* yUpperHi,
                                      const uint8_t* yLowerLo, const uint8_t* yLowerHi,
                                      const uint8_t* uRow, const uint8_t* vRow, uint8_t* out0,
                                      uint8_t* out1, int32_t bytesPerPixel) {
  Int16x4 uLow, uHigh, vLow, vHigh;
  CentreChroma(uRow, &uLow, &uHigh);
  CentreChroma(vRow, &vLow, &vHigh);
  const ptrdiff_t half = 8 * bytesPerPixel;
  ConvertHalfRunMmx(yUpperLo, yLowerLo, &uLow, &vLow, out0, out1);
  ConvertHalfRunMmx(yUpperHi, yLowerHi, &uHigh, &vHigh, out0 + half, out1 + half);
}

void CRgbSimdConverter::ConvertRunInterlacedMmx(const uint8_t* yUpperLo, const uint8_t* yUpperHi,
                                                const uint8_t* yLowerLo, const uint8_t* yLowerHi,
                                                const uint8_t* uRowUpper, const uint8_t* vRowUpper,
                                                const uint8_t* uRowLower, const uint8_t* vRowLower,
                                                uint8_t* out0, uint8_t* out1,
                                                int32_t bytesPerPixel) {
  Int16x4 uUpperLow, uUpperHigh, vUpperLow, vUpperHigh;
  Int16x4 uLowerLow, uLowerHigh, vLowerLow, vLowerHigh;
  CentreChroma(uRowUpper, &uUpperLow, &uUpperHigh);
  CentreChroma(vRowUpper, &vUpperLow, &vUpperHigh);
  CentreChroma(uRowLower, &uLowerLow, &uLowerHigh);
  CentreChroma(vRowLower, &vLowerLow, &vLowerHigh);
  const ptrdiff_t half = 8 * bytesPerPixel;
  ConvertHalfRunInterlacedMmx(yUpperLo, yLowerLo, &uUpperLow, &vUpperLow, &uLowerLow, &vLowerLow,
                              out0, out1);
  ConvertHalfRunInterlacedMmx(yUpperHi, yLowerHi, &uUpperHigh, &vUpperHigh, &uLowerHigh,
                              &vLowerHigh, out0 + half, out1 + half);
}

void CRgbSimdConverter::ConvertPixelChromaRunMmx(const uint8_t* lumaLo, const uint8_t* lumaHi,
                                                 const uint8_t* uRow, const uint8_t* vRow,
                                                 uint8_t* out, int32_t bytesPerPixel) {
  Pack(*this, lumaLo, PixelTermsOf(uRow, vRow), out);
  Pack(*this, lumaHi, PixelTermsOf(uRow + 8, vRow + 8), out + 8 * bytesPerPixel);
}
