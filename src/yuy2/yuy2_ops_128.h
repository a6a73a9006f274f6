// The YUY2 block operations on 16 pixels in SSE2 registers, for the SSE2
// kernels and for the ends of lines in the AVX2 ones. Everything here has
// internal linkage: each file that includes it (compiled with the flags of
// SSE2 or AVX2) gets its own copy, built with its own flags.
#ifndef IDSP_YUY2_YUY2_OPS_128_H
#define IDSP_YUY2_YUY2_OPS_128_H

#include <emmintrin.h>
#include <stdint.h>

namespace idsp {
namespace {

// Blocks of 16 pixels: 16 luma bytes, 8 U and 8 V samples in the low half of
// a register.
struct Yuy2Ops128 {
  static constexpr int32_t kPixels = 16;
  using Narrower = void;
  using Luma = __m128i;
  using Chroma = __m128i;

  static Luma LoadLuma(const uint8_t* src) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  }
  static Chroma LoadChroma(const uint8_t* src) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
  }
  static Luma Splat(uint8_t byte) { return _mm_set1_epi8(static_cast<char>(byte)); }
  static Luma AddSaturated(Luma a, Luma b) { return _mm_adds_epu8(a, b); }
  static Luma SubtractSaturated(Luma a, Luma b) { return _mm_subs_epu8(a, b); }
  static __m128i Average(__m128i a, __m128i b) { return _mm_avg_epu8(a, b); }

  static void StorePixels(uint8_t* dst, Luma y, Chroma u, Chroma v) {
    const __m128i chroma = _mm_unpacklo_epi8(u, v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(y, chroma));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_unpackhi_epi8(y, chroma));
  }
  static void StreamPixels(uint8_t* dst, Luma y, Chroma u, Chroma v) {
    const __m128i chroma = _mm_unpacklo_epi8(u, v);
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(y, chroma));
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_unpackhi_epi8(y, chroma));
  }
};

}  // namespace
}  // namespace idsp

#endif  // IDSP_YUY2_YUY2_OPS_128_H
