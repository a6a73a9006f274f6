// The AVX2 RGB converters: the wide kernels on 256-bit registers, 32 pixels
// of a line per block.
#include <immintrin.h>

#include "rgb/rgb_converter_wide.h"
#include "rgb/rgb_deint_wide.h"
#include "rgb/rgb_wide_kernel.h"

namespace {

struct Avx2Vectors {
  using Vec = __m256i;
  static constexpr int32_t kPixels = 32;

  // 16 chroma samples, those of a block.
  using Half = __m128i;

  static Vec LoadLuma(const uint8_t* from) {
    return _mm256_loadu_si256(reinterpret_cast<const Vec*>(from));
  }
  static Half LoadChroma(const uint8_t* from) {
    return _mm_loadu_si128(reinterpret_cast<const Half*>(from));
  }
  // The first half of a block: 16 luma bytes in lane 0, 8 chroma samples.
  static Vec LoadLumaHalf(const uint8_t* from) {
    return _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
  }
  static Half LoadChromaHalf(const uint8_t* from) {
    return _mm_loadl_epi64(reinterpret_cast<const Half*>(from));
  }
  // 16 samples s as (s - 128) * 256, samples 0-7 in lane 0 and 8-15 in
  // lane 1: widened to 16 bits, moved into the high byte, and the top bit
  // flipped, which is the signed byte s - 128 above a zero byte.
  static Vec CentreChroma(Half samples) {
    return _mm256_xor_si256(_mm256_slli_epi16(_mm256_cvtepu8_epi16(samples), 8),
                            _mm256_set1_epi16(-32768));
  }
  // The rounding byte average, (a + b + 1) >> 1.
  static Vec Average(Vec a, Vec b) { return _mm256_avg_epu8(a, b); }
  static Half Average(Half a, Half b) { return _mm_avg_epu8(a, b); }
  static void Store(uint8_t* at, Vec value) {
    _mm256_storeu_si256(reinterpret_cast<Vec*>(at), value);
  }
  static void Stream(uint8_t* at, Vec value) {
    _mm256_stream_si256(reinterpret_cast<Vec*>(at), value);
  }
  // Lane 0 of a and of b at out, lane 1 of each span bytes further on.
  template <class Stores>
  static void StoreLanePairs(uint8_t* out, Vec a, Vec b, ptrdiff_t span) {
    Stores::Put(out, _mm256_permute2x128_si256(a, b, 0x20));
    Stores::Put(out + span, _mm256_permute2x128_si256(a, b, 0x31));
  }
  // Lane 0 of a, b, c, then lane 1 of a, b, c, in 96 consecutive bytes.
  template <class Stores>
  static void StoreLaneTriples(uint8_t* out, Vec a, Vec b, Vec c) {
    Stores::Put(out, _mm256_permute2x128_si256(a, b, 0x20));
    Stores::Put(out + 32, _mm256_permute2x128_si256(c, a, 0x30));
    Stores::Put(out + 64, _mm256_permute2x128_si256(b, c, 0x31));
  }

  static Vec Zero() { return _mm256_setzero_si256(); }
  static Vec Set8(char value) { return _mm256_set1_epi8(value); }
  static Vec Set16(int32_t value) { return _mm256_set1_epi16(static_cast<int16_t>(value)); }

  static Vec AddsU8(Vec a, Vec b) { return _mm256_adds_epu8(a, b); }
  static Vec SubsU8(Vec a, Vec b) { return _mm256_subs_epu8(a, b); }
  static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
  static Vec Sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
  static Vec MulHi16(Vec a, Vec b) { return _mm256_mulhi_epi16(a, b); }
  static Vec MulLo16(Vec a, Vec b) { return _mm256_mullo_epi16(a, b); }
  static Vec Max16(Vec a, Vec b) { return _mm256_max_epi16(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
  static Vec UnpackLo8(Vec a, Vec b) { return _mm256_unpacklo_epi8(a, b); }
  static Vec UnpackHi8(Vec a, Vec b) { return _mm256_unpackhi_epi8(a, b); }
  static Vec UnpackLo16(Vec a, Vec b) { return _mm256_unpacklo_epi16(a, b); }
  static Vec UnpackHi16(Vec a, Vec b) { return _mm256_unpackhi_epi16(a, b); }
  template <int kBits>
  static Vec Srai16(Vec a) {
    return _mm256_srai_epi16(a, kBits);
  }
  template <int kBits>
  static Vec Srli16(Vec a) {
    return _mm256_srli_epi16(a, kBits);
  }
  template <int kBits>
  static Vec Slli16(Vec a) {
    return _mm256_slli_epi16(a, kBits);
  }
};

// Each 16-byte piece of the 48 bytes of a lane's 16 pixels, in bytes of its
// blue, green and red channels: mask[piece][channel] picks the channel's
// byte for every output byte that holds it (0x80, nothing, for the others).
struct Rgb24Masks {
  alignas(32) uint8_t mask[3][3][32];
};

constexpr Rgb24Masks MakeRgb24Masks() {
  Rgb24Masks masks{};
  for (int piece = 0; piece < 3; ++piece) {
    for (int channel = 0; channel < 3; ++channel) {
      for (int i = 0; i < 32; ++i) {
        const int outByte = 16 * piece + i % 16;
        masks.mask[piece][channel][i] =
            static_cast<uint8_t>(outByte % 3 == channel ? outByte / 3 : 0x80);
      }
    }
  }
  return masks;
}

constexpr Rgb24Masks kRgb24Masks = MakeRgb24Masks();

// 24-bit pixels gathered by byte shuffles, three per piece, instead of the
// shifts the SSE2 layout closes the pixels up with.
template <class V>
struct Rgb24ByShuffles {
  static constexpr int32_t kBytesPerPixel = 3;

  static __m256i Piece(const idsp::wide::Channels<V>& channels, int piece) {
    const auto mask = [piece](int channel) {
      return _mm256_load_si256(reinterpret_cast<const __m256i*>(kRgb24Masks.mask[piece][channel]));
    };
    return _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(channels.blue, mask(0)),
                                           _mm256_shuffle_epi8(channels.green, mask(1))),
                           _mm256_shuffle_epi8(channels.red, mask(2)));
  }

  template <class Stores>
  static void Store(const idsp::wide::Channels<V>& channels, uint8_t* out) {
    V::template StoreLaneTriples<Stores>(out, Piece(channels, 0), Piece(channels, 1),
                                         Piece(channels, 2));
  }
};

}  // namespace

namespace idsp {

const RgbLineConverters kRgbLinesAvx2 = {
    {&wide::ConvertLine<Avx2Vectors, wide::Rgb32Layout>,
     &wide::ConvertPair<Avx2Vectors, wide::Rgb32Layout>},
    {&wide::ConvertLine<Avx2Vectors, Rgb24ByShuffles>,
     &wide::ConvertPair<Avx2Vectors, Rgb24ByShuffles>},
    {&wide::ConvertLine<Avx2Vectors, wide::Rgb565Layout>,
     &wide::ConvertPair<Avx2Vectors, wide::Rgb565Layout>},
    {&wide::ConvertLine<Avx2Vectors, wide::Rgb555Layout>,
     &wide::ConvertPair<Avx2Vectors, wide::Rgb555Layout>},
};

const RgbDeintPairConverters kRgbDeintPairsAvx2 = {
    &wide::ConvertDeintPair<Avx2Vectors, wide::Rgb32Layout>,
    &wide::ConvertDeintPair<Avx2Vectors, Rgb24ByShuffles>,
    &wide::ConvertDeintPair<Avx2Vectors, wide::Rgb565Layout>,
    &wide::ConvertDeintPair<Avx2Vectors, wide::Rgb555Layout>,
};

}  // namespace idsp
