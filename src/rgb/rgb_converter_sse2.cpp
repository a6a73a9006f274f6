// The SSE2 RGB converters: the wide kernels on 128-bit registers, 16 pixels
// of a line per block.
#include <emmintrin.h>
#include <string.h>

#include "rgb/rgb_converter_wide.h"
#include "rgb/rgb_deint_wide.h"
#include "rgb/rgb_wide_kernel.h"

namespace {

struct Sse2Vectors {
  using Vec = __m128i;
  static constexpr int32_t kPixels = 16;

  // Eight chroma samples, those of a block, in the low half.
  using Half = __m128i;

  static Vec LoadLuma(const uint8_t* from) {
    return _mm_loadu_si128(reinterpret_cast<const Vec*>(from));
  }
  static Half LoadChroma(const uint8_t* from) {
    return _mm_loadl_epi64(reinterpret_cast<const Half*>(from));
  }
  // The first half of a block: 8 luma bytes, 4 chroma samples, in the low
  // bytes.
  static Vec LoadLumaHalf(const uint8_t* from) {
    return _mm_loadl_epi64(reinterpret_cast<const Vec*>(from));
  }
  static Half LoadChromaHalf(const uint8_t* from) {
    int32_t samples;
    memcpy(&samples, from, sizeof(samples));
    return _mm_cvtsi32_si128(samples);
  }
  // Eight samples s as (s - 128) * 256: the top bit flipped makes the
  // signed byte s - 128, unpacked above a zero byte it is multiplied by 256.
  static Vec CentreChroma(Half samples) {
    return _mm_unpacklo_epi8(_mm_setzero_si128(), _mm_xor_si128(samples, _mm_set1_epi8(-128)));
  }
  // The rounding byte average, (a + b + 1) >> 1, for blocks and chroma alike.
  static Vec Average(Vec a, Vec b) { return _mm_avg_epu8(a, b); }
  static void Store(uint8_t* at, Vec value) { _mm_storeu_si128(reinterpret_cast<Vec*>(at), value); }
  static void Stream(uint8_t* at, Vec value) {
    _mm_stream_si128(reinterpret_cast<Vec*>(at), value);
  }
  // a at out, b right after it; one lane, so span plays no part.
  template <class Stores>
  static void StoreLanePairs(uint8_t* out, Vec a, Vec b, ptrdiff_t) {
    Stores::Put(out, a);
    Stores::Put(out + 16, b);
  }
  template <class Stores>
  static void StoreLaneTriples(uint8_t* out, Vec a, Vec b, Vec c) {
    Stores::Put(out, a);
    Stores::Put(out + 16, b);
    Stores::Put(out + 32, c);
  }

  static Vec Zero() { return _mm_setzero_si128(); }
  static Vec Set8(char value) { return _mm_set1_epi8(value); }
  static Vec Set16(int32_t value) { return _mm_set1_epi16(static_cast<int16_t>(value)); }
  static Vec Set64(int64_t value) { return _mm_set1_epi64x(value); }
  static Vec SetLow64Mask() { return _mm_set_epi64x(0, -1); }

  static Vec AddsU8(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
  static Vec SubsU8(Vec a, Vec b) { return _mm_subs_epu8(a, b); }
  static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
  static Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
  static Vec MulHi16(Vec a, Vec b) { return _mm_mulhi_epi16(a, b); }
  static Vec MulLo16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
  static Vec Max16(Vec a, Vec b) { return _mm_max_epi16(a, b); }
  static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
  static Vec UnpackLo8(Vec a, Vec b) { return _mm_unpacklo_epi8(a, b); }
  static Vec UnpackHi8(Vec a, Vec b) { return _mm_unpackhi_epi8(a, b); }
  static Vec UnpackLo16(Vec a, Vec b) { return _mm_unpacklo_epi16(a, b); }
  static Vec UnpackHi16(Vec a, Vec b) { return _mm_unpackhi_epi16(a, b); }
  template <int kBits>
  static Vec Srai16(Vec a) {
    return _mm_srai_epi16(a, kBits);
  }
  template <int kBits>
  static Vec Srli16(Vec a) {
    return _mm_srli_epi16(a, kBits);
  }
  template <int kBits>
  static Vec Slli16(Vec a) {
    return _mm_slli_epi16(a, kBits);
  }
  template <int kBits>
  static Vec Srli64(Vec a) {
    return _mm_srli_epi64(a, kBits);
  }
  template <int kBytes>
  static Vec ByteSrl(Vec a) {
    return _mm_srli_si128(a, kBytes);
  }
  template <int kBytes>
  static Vec ByteSll(Vec a) {
    return _mm_slli_si128(a, kBytes);
  }
};

}  // namespace

namespace idsp {

void FinishStreamingStoresSse2() { _mm_sfence(); }

const RgbLineConverters kRgbLinesSse2 = {
    {&wide::ConvertLine<Sse2Vectors, wide::Rgb32Layout>,
     &wide::ConvertPair<Sse2Vectors, wide::Rgb32Layout>},
    {&wide::ConvertLine<Sse2Vectors, wide::Rgb24Layout>,
     &wide::ConvertPair<Sse2Vectors, wide::Rgb24Layout>},
    {&wide::ConvertLine<Sse2Vectors, wide::Rgb565Layout>,
     &wide::ConvertPair<Sse2Vectors, wide::Rgb565Layout>},
    {&wide::ConvertLine<Sse2Vectors, wide::Rgb555Layout>,
     &wide::ConvertPair<Sse2Vectors, wide::Rgb555Layout>},
};

const RgbDeintPairConverters kRgbDeintPairsSse2 = {
    &wide::ConvertDeintPair<Sse2Vectors, wide::Rgb32Layout>,
    &wide::ConvertDeintPair<Sse2Vectors, wide::Rgb24Layout>,
    &wide::ConvertDeintPair<Sse2Vectors, wide::Rgb565Layout>,
    &wide::ConvertDeintPair<Sse2Vectors, wide::Rgb555Layout>,
};

}  // namespace idsp
