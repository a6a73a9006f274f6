// The vector operations of ops_128.h on 64-bit MMX registers, for the MMX
// kernels and, with the SSE instructions on MMX registers (the rounding byte
// average), for the SSE ones. A block is 8 bytes; the whole register is one
// lane. The caller empties the MMX state (Finish) before it returns to code
// that may use the x87 unit. Internal linkage throughout, as in ops_128.h.
#ifndef IDSP_SIMD_OPS_64_H
#define IDSP_SIMD_OPS_64_H

#ifndef __MMX__
#error "ops_64.h needs the MMX instruction set (a file name ending in _mmx or wider)"
#endif

#include <mmintrin.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#ifdef __SSE__
#include <xmmintrin.h>
#endif

namespace idsp {
namespace simd {
namespace {

struct Ops64 {
  using Vec = __m64;
  using Half = __m64;  // four bytes in the low half
  static constexpr int32_t kBytes = 8;
  static constexpr int32_t kLaneBytes = 8;
  static constexpr bool kHasByteShuffle = false;

  // Unaligned: through memcpy, which the compiler turns into one move.
  static Vec Load(const void* from) {
    Vec value;
    memcpy(&value, from, sizeof value);
    return value;
  }
  static Half LoadHalf(const void* from) {
    int32_t bytes;
    memcpy(&bytes, from, sizeof bytes);
    return _mm_cvtsi32_si64(bytes);
  }
  static void Store(void* at, Vec value) { memcpy(at, &value, sizeof value); }
  static void Finish() { _mm_empty(); }
  // The prefetch hint came with SSE; the MMX kernels go without it.
  static void Prefetch(const void* at) {
#ifdef __SSE__
    _mm_prefetch(static_cast<const char*>(at), _MM_HINT_T0);
#else
    static_cast<void>(at);
#endif
  }

  static Vec Zero() { return _mm_setzero_si64(); }
  static Vec Splat8(uint8_t value) { return _mm_set1_pi8(static_cast<char>(value)); }
  static Vec Splat16(int32_t value) { return _mm_set1_pi16(static_cast<int16_t>(value)); }
  static Vec Splat64(int64_t value) {
    return _mm_set_pi32(static_cast<int32_t>(value >> 32), static_cast<int32_t>(value));
  }

  static Vec AddSaturatedU8(Vec a, Vec b) { return _mm_adds_pu8(a, b); }
  static Vec SubtractSaturatedU8(Vec a, Vec b) { return _mm_subs_pu8(a, b); }
  static Vec AddSaturated16(Vec a, Vec b) { return _mm_adds_pi16(a, b); }
  static Vec MultiplyHigh16(Vec a, Vec b) { return _mm_mulhi_pi16(a, b); }
  static Vec And(Vec a, Vec b) { return _mm_and_si64(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm_or_si64(a, b); }
  static Vec Xor(Vec a, Vec b) { return _mm_xor_si64(a, b); }
  template <int kBits>
  static Vec ShiftRightArithmetic16(Vec a) {
    return _mm_srai_pi16(a, kBits);
  }
  template <int kBits>
  static Vec ShiftRight16(Vec a) {
    return _mm_srli_pi16(a, kBits);
  }
  template <int kBits>
  static Vec ShiftLeft16(Vec a) {
    return _mm_slli_pi16(a, kBits);
  }
  template <int kBits>
  static Vec ShiftRight64(Vec a) {
    return _mm_srli_si64(a, kBits);
  }
  template <int kBits>
  static Vec ShiftLeft64(Vec a) {
    return _mm_slli_si64(a, kBits);
  }
  template <int kBytes>
  static Vec ShiftBytesRight(Vec a) {
    return _mm_srli_si64(a, 8 * kBytes);
  }
  template <int kBytes>
  static Vec ShiftBytesLeft(Vec a) {
    return _mm_slli_si64(a, 8 * kBytes);
  }
  // Signed 16-bit lanes of a then b to unsigned bytes, clamped to 0..255.
  static Vec PackSaturatedU16(Vec a, Vec b) { return _mm_packs_pu16(a, b); }
  static Vec InterleaveLow8(Vec a, Vec b) { return _mm_unpacklo_pi8(a, b); }
  static Vec InterleaveHigh8(Vec a, Vec b) { return _mm_unpackhi_pi8(a, b); }
  static Vec InterleaveLow16(Vec a, Vec b) { return _mm_unpacklo_pi16(a, b); }
  static Vec InterleaveHigh16(Vec a, Vec b) { return _mm_unpackhi_pi16(a, b); }

  // The bytes of two halves interleaved, a0 b0 a1 b1 ...
  static Vec InterleaveHalves(Half a, Half b) { return _mm_unpacklo_pi8(a, b); }
  // a at out and b right after it (c after that): one lane, so span plays no
  // part.
  template <class Stores>
  static void StoreLanePairs(uint8_t* out, Vec a, Vec b, ptrdiff_t) {
    Stores::Put(out, a);
    Stores::Put(out + 8, b);
  }
  template <class Stores>
  static void StoreLaneTriples(uint8_t* out, Vec a, Vec b, Vec c) {
    Stores::Put(out, a);
    Stores::Put(out + 8, b);
    Stores::Put(out + 16, c);
  }

#ifdef __SSE__
  // The rounding byte average, (a + b + 1) >> 1 (an SSE instruction).
  static Vec Average(Vec a, Vec b) { return _mm_avg_pu8(a, b); }
#endif
};

}  // namespace
}  // namespace simd
}  // namespace idsp

#endif  // IDSP_SIMD_OPS_64_H
