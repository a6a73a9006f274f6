// The vector operations on 128-bit SSE2 registers. The kernels of every family
// are written once over this vocabulary (ops_256.h and ops_64.h give the same
// names for 256-bit AVX2 and 64-bit MMX registers): a block is kBytes bytes of
// a line; Half holds the half as many bytes of a block's chroma. Operations
// work within each 128-bit lane; only the lane stores at the end cross lanes.
//
// Internal linkage throughout: every file that includes this header is
// compiled with its own instruction-set flags (SSE2, or AVX2 for the ends of
// its lines) and keeps its own copy, so the linker can never hand baseline or
// narrower code a copy built for a wider set.
#ifndef IDSP_SIMD_OPS_128_H
#define IDSP_SIMD_OPS_128_H

#ifndef __SSE2__
#error "ops_128.h needs the SSE2 instruction set (a file name ending in _sse2 or wider)"
#endif

#include <emmintrin.h>
#ifdef __SSSE3__
#include <tmmintrin.h>
#endif
#include <stddef.h>
#include <stdint.h>

namespace idsp {
namespace simd {
namespace {

struct Ops128 {
  using Vec = __m128i;
  using Half = __m128i;  // eight bytes in the low half
  static constexpr int32_t kBytes = 16;
  static constexpr int32_t kLaneBytes = 16;
#ifdef __SSSE3__
  static constexpr bool kHasByteShuffle = true;
#else
  static constexpr bool kHasByteShuffle = false;
#endif

  static Vec Load(const uint8_t* from) {
    return _mm_loadu_si128(reinterpret_cast<const Vec*>(from));
  }
  static Half LoadHalf(const uint8_t* from) {
    return _mm_loadl_epi64(reinterpret_cast<const Half*>(from));
  }
  static void Store(uint8_t* at, Vec value) { _mm_storeu_si128(reinterpret_cast<Vec*>(at), value); }
  // A store past the cache; at must be 16-byte aligned, and the frame must
  // end with Fence().
  static void Stream(uint8_t* at, Vec value) {
    _mm_stream_si128(reinterpret_cast<Vec*>(at), value);
  }
  static void Fence() { _mm_sfence(); }
  // A hint to bring the cache line of at into every level of the cache; it
  // reads nothing and never faults.
  static void Prefetch(const uint8_t* at) { __builtin_prefetch(at, 0, 3); }

  // A constant that repeats in every 128-bit lane (a byte shuffle's
  // indices), given as the bytes of one lane: the same pattern serves every
  // width, so no table needs to grow with the vector.
  template <size_t kPatternBytes>
  static Vec LaneConstant(const uint8_t (&pattern)[kPatternBytes]) {
    static_assert(kPatternBytes == kLaneBytes, "a lane constant holds the bytes of one lane");
    return _mm_loadu_si128(reinterpret_cast<const Vec*>(pattern));
  }

  static Vec Zero() { return _mm_setzero_si128(); }
  static Vec Splat8(uint8_t value) { return _mm_set1_epi8(static_cast<char>(value)); }
  static Vec Splat16(int32_t value) { return _mm_set1_epi16(static_cast<int16_t>(value)); }
  static Vec Splat64(int64_t value) { return _mm_set1_epi64x(value); }
  // All ones in the low 64 bits of each lane.
  static Vec LowHalfMask() { return _mm_set_epi64x(0, -1); }

  static Vec AddSaturatedU8(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
  static Vec SubtractSaturatedU8(Vec a, Vec b) { return _mm_subs_epu8(a, b); }
  // The rounding byte average, (a + b + 1) >> 1, on blocks and halves alike.
  static Vec Average(Vec a, Vec b) { return _mm_avg_epu8(a, b); }
  static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
  static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
  static Vec Subtract16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
  static Vec MultiplyHigh16(Vec a, Vec b) { return _mm_mulhi_epi16(a, b); }
  static Vec MultiplyLow16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
  static Vec Max16(Vec a, Vec b) { return _mm_max_epi16(a, b); }
  static Vec MinU8(Vec a, Vec b) { return _mm_min_epu8(a, b); }
  static Vec MaxU8(Vec a, Vec b) { return _mm_max_epu8(a, b); }
  // All ones in each byte lane where a and b are equal, zero elsewhere.
  static Vec Equal8(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
  // Whether every byte of mask is all ones.
  static bool AllSet(Vec mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
  // The bytes of yes where mask (all ones or all zeros in each byte) is set,
  // of no elsewhere.
  static Vec Select(Vec mask, Vec yes, Vec no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
  }
  // The arithmetic of the standard colour models: the unsigned multiply-high,
  // pairs of 16-bit products summed into 32 bits, 32-bit sums, and the
  // saturating adds and packs that bring the 16-bit sums to bytes.
  static Vec Splat32(int32_t value) { return _mm_set1_epi32(value); }
  static Vec MultiplyHighU16(Vec a, Vec b) { return _mm_mulhi_epu16(a, b); }
  static Vec MultiplyAdd16(Vec a, Vec b) { return _mm_madd_epi16(a, b); }
  static Vec Add32(Vec a, Vec b) { return _mm_add_epi32(a, b); }
  static Vec AddSaturated16(Vec a, Vec b) { return _mm_adds_epi16(a, b); }
  // Signed 16-bit lanes to unsigned bytes with saturation, a's first, within
  // each 128-bit lane.
  static Vec PackUnsigned16(Vec a, Vec b) { return _mm_packus_epi16(a, b); }
  // Signed 32-bit lanes to 16 bits with saturation, a's first, within each
  // 128-bit lane.
  static Vec PackSigned32(Vec a, Vec b) { return _mm_packs_epi32(a, b); }
  // A pack of a and b with a's bytes before b's in memory order: one lane,
  // so the pack already is.
  static Vec PackedInOrder(Vec packed) { return packed; }
  template <int kBits>
  static Vec ShiftRightArithmetic32(Vec a) {
    return _mm_srai_epi32(a, kBits);
  }
  template <int kBits>
  static Vec ShiftRightArithmetic16(Vec a) {
    return _mm_srai_epi16(a, kBits);
  }
  template <int kBits>
  static Vec ShiftRight16(Vec a) {
    return _mm_srli_epi16(a, kBits);
  }
  template <int kBits>
  static Vec ShiftLeft16(Vec a) {
    return _mm_slli_epi16(a, kBits);
  }
  template <int kBits>
  static Vec ShiftRight64(Vec a) {
    return _mm_srli_epi64(a, kBits);
  }
  template <int kBytes>
  static Vec ShiftBytesRight(Vec a) {
    return _mm_srli_si128(a, kBytes);
  }
  template <int kBytes>
  static Vec ShiftBytesLeft(Vec a) {
    return _mm_slli_si128(a, kBytes);
  }
  // The sixteen bytes from byte kBytes (1 to 15) of low followed by high.
  template <int kBytes>
  static Vec JoinedBytesFrom(Vec low, Vec high) {
    return _mm_or_si128(_mm_srli_si128(low, kBytes), _mm_slli_si128(high, 16 - kBytes));
  }
  static Vec InterleaveLow8(Vec a, Vec b) { return _mm_unpacklo_epi8(a, b); }
  static Vec InterleaveHigh8(Vec a, Vec b) { return _mm_unpackhi_epi8(a, b); }
  static Vec InterleaveLow16(Vec a, Vec b) { return _mm_unpacklo_epi16(a, b); }
  static Vec InterleaveHigh16(Vec a, Vec b) { return _mm_unpackhi_epi16(a, b); }
#ifdef __SSSE3__
  // Picks bytes: index byte i names the byte of a for output byte i, 0x80 a
  // zero (an SSSE3 instruction).
  static Vec ShuffleBytes(Vec a, Vec indices) { return _mm_shuffle_epi8(a, indices); }
#endif

  // The bytes of two halves interleaved, a0 b0 a1 b1 ..., in lane order.
  static Vec InterleaveHalves(Half a, Half b) { return _mm_unpacklo_epi8(a, b); }
  // The chroma samples of a half in the low 8 bytes, in the order of the
  // pixels they serve, and a block's bytes in quad order: one lane, so every
  // order is the order in memory (ops_256.h says what the orders are).
  static Vec SamplesInLaneOrder(Half samples) { return samples; }
  static Vec SamplesInQuadOrder(Half samples) { return samples; }
  static Vec BytesInQuadOrder(Vec a) { return a; }
  // Each chroma sample s of the low 8 bytes as (s - 128) * 256 in a 16-bit
  // lane: the top bit flipped makes the signed byte s - 128, and placed above
  // a zero byte it is multiplied by 256.
  static Vec CentredWords(Vec samples) {
    return _mm_unpacklo_epi8(_mm_setzero_si128(), _mm_xor_si128(samples, _mm_set1_epi8(-128)));
  }
  // The same for the samples of the high 8 bytes (a block's chroma with a
  // sample per pixel).
  static Vec CentredHighWords(Vec samples) {
    return _mm_unpackhi_epi8(_mm_setzero_si128(), _mm_xor_si128(samples, _mm_set1_epi8(-128)));
  }

  // a at out and b right after it: one lane, so span plays no part.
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
};

// Blocks of 8 bytes in the low half of an SSE2 register, for byte-wise
// kernels that end a line in narrower blocks.
struct Ops128Low : Ops128 {
  static constexpr int32_t kBytes = 8;
  static Vec Load(const uint8_t* from) {
    return _mm_loadl_epi64(reinterpret_cast<const Vec*>(from));
  }
  static void Store(uint8_t* at, Vec value) { _mm_storel_epi64(reinterpret_cast<Vec*>(at), value); }
};

}  // namespace
}  // namespace simd
}  // namespace idsp

#endif  // IDSP_SIMD_OPS_128_H
