// The plane operations on 16- and 8-byte blocks in SSE2 registers, for the
// SSE2 kernels and for the ends of lines in the AVX2 ones. Everything here
// has internal linkage: each file that includes it (compiled with the flags
// of SSE2 or AVX2) gets its own copy, built with its own flags.
#ifndef IDSP_PLANAR_PLANAR_OPS_128_H
#define IDSP_PLANAR_PLANAR_OPS_128_H

#include <emmintrin.h>
#include <stdint.h>

namespace idsp {
namespace {

struct Ops64;

// Blocks of 16 bytes.
struct Ops128 {
  using Vector = __m128i;
  using Narrower = Ops64;
  static constexpr int32_t kBytes = 16;
  static Vector Load(const uint8_t* src) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  }
  static void Store(uint8_t* dst, Vector value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), value);
  }
  static Vector Splat(uint8_t byte) { return _mm_set1_epi8(static_cast<char>(byte)); }
  static Vector AddSaturated(Vector a, Vector b) { return _mm_adds_epu8(a, b); }
  static Vector SubtractSaturated(Vector a, Vector b) { return _mm_subs_epu8(a, b); }
  static Vector And(Vector a, Vector b) { return _mm_and_si128(a, b); }
  static Vector Average(Vector a, Vector b) { return _mm_avg_epu8(a, b); }
};

// Blocks of 8 bytes, in the low half of the register.
struct Ops64 : Ops128 {
  using Narrower = void;
  static constexpr int32_t kBytes = 8;
  static Vector Load(const uint8_t* src) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
  }
  static void Store(uint8_t* dst, Vector value) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), value);
  }
};

}  // namespace
}  // namespace idsp

#endif  // IDSP_PLANAR_PLANAR_OPS_128_H
