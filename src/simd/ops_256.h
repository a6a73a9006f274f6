// The vector operations of ops_128.h on 256-bit AVX2 registers: the same
// names, two 128-bit lanes per register. Every operation but the loads of
// halves, the reorderings of a block's bytes and samples and the lane stores
// works within each lane, as AVX2's integer instructions do, so a kernel
// written for both widths gives the same bytes on either: in lane order lane
// k of a block holds what a 128-bit block would at k * 16.
// Internal linkage throughout, as in ops_128.h.
#ifndef IDSP_SIMD_OPS_256_H
#define IDSP_SIMD_OPS_256_H

#ifndef __AVX2__
#error "ops_256.h needs the AVX2 instruction set (a file name ending in _avx2)"
#endif

#include <immintrin.h>
#include <stddef.h>
#include <stdint.h>

#include <utility>

namespace idsp {
namespace simd {
namespace {

struct Ops256 {
  using Vec = __m256i;
  using Half = __m128i;  // sixteen bytes: those of lane 0, then those of lane 1
  static constexpr int32_t kBytes = 32;
  static constexpr int32_t kLaneBytes = 16;
  static constexpr bool kHasByteShuffle = true;

  static Vec Load(const uint8_t* from) {
    return _mm256_loadu_si256(reinterpret_cast<const Vec*>(from));
  }
  static Half LoadHalf(const uint8_t* from) {
    return _mm_loadu_si128(reinterpret_cast<const Half*>(from));
  }
  static void Store(uint8_t* at, Vec value) {
    _mm256_storeu_si256(reinterpret_cast<Vec*>(at), value);
  }
  // A store past the cache; at must be 32-byte aligned, and the frame must
  // end with Fence().
  static void Stream(uint8_t* at, Vec value) {
    _mm256_stream_si256(reinterpret_cast<Vec*>(at), value);
  }
  static void Fence() { _mm_sfence(); }
  // A hint to bring the cache line of at into every level of the cache; it
  // reads nothing and never faults.
  static void Prefetch(const uint8_t* at) { __builtin_prefetch(at, 0, 3); }

  // A constant that repeats in every 128-bit lane, given as the bytes of one
  // lane. Built byte by byte rather than by a broadcast instruction: from a
  // constant table the compiler then makes one 32-byte constant, read
  // straight from memory by the instructions that use it, where broadcasts
  // became registers of their own (the 24-bit kernels' nine shuffle masks
  // went to the stack).
  template <size_t kPatternBytes>
  static Vec LaneConstant(const uint8_t (&pattern)[kPatternBytes]) {
    static_assert(kPatternBytes == kLaneBytes, "a lane constant holds the bytes of one lane");
    return RepeatedLane(pattern, std::make_index_sequence<kBytes>{});
  }
  template <size_t... kByte>
  static Vec RepeatedLane(const uint8_t (&pattern)[kLaneBytes], std::index_sequence<kByte...>) {
    return _mm256_setr_epi8(static_cast<char>(pattern[kByte % kLaneBytes])...);
  }

  static Vec Zero() { return _mm256_setzero_si256(); }
  static Vec Splat8(uint8_t value) { return _mm256_set1_epi8(static_cast<char>(value)); }
  static Vec Splat16(int32_t value) { return _mm256_set1_epi16(static_cast<int16_t>(value)); }
  static Vec Splat64(int64_t value) { return _mm256_set1_epi64x(value); }
  static Vec LowHalfMask() { return _mm256_set_epi64x(0, -1, 0, -1); }

  static Vec AddSaturatedU8(Vec a, Vec b) { return _mm256_adds_epu8(a, b); }
  static Vec SubtractSaturatedU8(Vec a, Vec b) { return _mm256_subs_epu8(a, b); }
  static Vec Average(Vec a, Vec b) { return _mm256_avg_epu8(a, b); }
  static Half Average(Half a, Half b) { return _mm_avg_epu8(a, b); }
  static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
  static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
  static Vec Subtract16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
  static Vec MultiplyHigh16(Vec a, Vec b) { return _mm256_mulhi_epi16(a, b); }
  static Vec MultiplyLow16(Vec a, Vec b) { return _mm256_mullo_epi16(a, b); }
  static Vec Max16(Vec a, Vec b) { return _mm256_max_epi16(a, b); }
  static Vec MinU8(Vec a, Vec b) { return _mm256_min_epu8(a, b); }
  static Vec MaxU8(Vec a, Vec b) { return _mm256_max_epu8(a, b); }
  // All ones in each byte lane where a and b are equal, zero elsewhere.
  static Vec Equal8(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
  // Whether every byte of mask is all ones.
  static bool AllSet(Vec mask) { return _mm256_movemask_epi8(mask) == -1; }
  // The bytes of yes where mask (all ones or all zeros in each byte) is set,
  // of no elsewhere: one blend instruction.
  static Vec Select(Vec mask, Vec yes, Vec no) { return _mm256_blendv_epi8(no, yes, mask); }
  // The arithmetic of the standard colour models: the unsigned multiply-high,
  // pairs of 16-bit products summed into 32 bits, 32-bit sums, and the
  // saturating adds and packs that bring the 16-bit sums to bytes.
  static Vec Splat32(int32_t value) { return _mm256_set1_epi32(value); }
  static Vec MultiplyHighU16(Vec a, Vec b) { return _mm256_mulhi_epu16(a, b); }
  static Vec MultiplyAdd16(Vec a, Vec b) { return _mm256_madd_epi16(a, b); }
  static Vec Add32(Vec a, Vec b) { return _mm256_add_epi32(a, b); }
  static Vec AddSaturated16(Vec a, Vec b) { return _mm256_adds_epi16(a, b); }
  // Signed 16-bit lanes to unsigned bytes with saturation, a's first, within
  // each 128-bit lane.
  static Vec PackUnsigned16(Vec a, Vec b) { return _mm256_packus_epi16(a, b); }
  // Signed 32-bit lanes to 16 bits with saturation, a's first, within each
  // 128-bit lane.
  static Vec PackSigned32(Vec a, Vec b) { return _mm256_packs_epi32(a, b); }
  // A pack of a and b (a's lane 0, b's lane 0, a's lane 1, b's lane 1, eight
  // bytes each) with a's bytes before b's in memory order.
  static Vec PackedInOrder(Vec packed) { return _mm256_permute4x64_epi64(packed, 0xD8); }
  template <int kBits>
  static Vec ShiftRightArithmetic32(Vec a) {
    return _mm256_srai_epi32(a, kBits);
  }
  template <int kBits>
  static Vec ShiftRightArithmetic16(Vec a) {
    return _mm256_srai_epi16(a, kBits);
  }
  template <int kBits>
  static Vec ShiftRight16(Vec a) {
    return _mm256_srli_epi16(a, kBits);
  }
  template <int kBits>
  static Vec ShiftLeft16(Vec a) {
    return _mm256_slli_epi16(a, kBits);
  }
  template <int kBits>
  static Vec ShiftRight64(Vec a) {
    return _mm256_srli_epi64(a, kBits);
  }
  template <int kBytes>
  static Vec ShiftBytesRight(Vec a) {
    return _mm256_bsrli_epi128(a, kBytes);
  }
  template <int kBytes>
  static Vec ShiftBytesLeft(Vec a) {
    return _mm256_bslli_epi128(a, kBytes);
  }
  // The 32 bytes from byte kBytes (1 to 31) of low followed by high: a
  // reordering of a block's bytes, across the lanes.
  template <int kBytes>
  static Vec JoinedBytesFrom(Vec low, Vec high) {
    const Vec middle = _mm256_permute2x128_si256(low, high, 0x21);
    if constexpr (kBytes < 16) return _mm256_alignr_epi8(middle, low, kBytes);
    return _mm256_alignr_epi8(high, middle, kBytes - 16);
  }
  static Vec InterleaveLow8(Vec a, Vec b) { return _mm256_unpacklo_epi8(a, b); }
  static Vec InterleaveHigh8(Vec a, Vec b) { return _mm256_unpackhi_epi8(a, b); }
  static Vec InterleaveLow16(Vec a, Vec b) { return _mm256_unpacklo_epi16(a, b); }
  static Vec InterleaveHigh16(Vec a, Vec b) { return _mm256_unpackhi_epi16(a, b); }
  // Picks bytes within each lane: index byte i names the byte of a (in its
  // own lane) for output byte i, 0x80 a zero.
  static Vec ShuffleBytes(Vec a, Vec indices) { return _mm256_shuffle_epi8(a, indices); }

  // The bytes of two halves interleaved, a0 b0 a1 b1 ..., in lane order:
  // the first sixteen pairs in lane 0, the others in lane 1.
  static Vec InterleaveHalves(Half a, Half b) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi8(a, b)),
                                   _mm_unpackhi_epi8(a, b), 1);
  }
  // The chroma samples of a half in the low 8 bytes of each lane (the high 8
  // bytes are not used), in the order of the pixels they serve. In lane
  // order lane k holds samples 8k to 8k + 7.
  static Vec SamplesInLaneOrder(Half samples) {
    return _mm256_permute4x64_epi64(_mm256_castsi128_si256(samples), 0x10);
  }
  // Quad order, for the pixels of a block whose bytes are in quad order
  // (BytesInQuadOrder): lane 0 holds samples 0-1, 4-5, 8-9 and 12-13, lane 1
  // the others.
  static Vec SamplesInQuadOrder(Half samples) {
    return _mm256_shuffle_epi8(
        _mm256_broadcastsi128_si256(samples),
        _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 6, 7, 10,
                         11, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1));
  }
  // A block's bytes in quad order: lane 0 holds bytes 0-3, 8-11, 16-19 and
  // 24-27, lane 1 bytes 4-7, 12-15, 20-23 and 28-31. Four-byte pixels made
  // from them lane by lane (four per lane and vector) then come out as
  // consecutive vectors, pixels 0-7, 8-15, and so on: the lanes are crossed
  // once, here, and not at every store.
  static Vec BytesInQuadOrder(Vec a) {
    return _mm256_permutevar8x32_epi32(a, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
  }
  // Each chroma sample s in the low 8 bytes of a lane (SamplesIn...Order) as
  // (s - 128) * 256 in a 16-bit lane: the top bit flipped makes the signed
  // byte s - 128, and placed above a zero byte it is multiplied by 256.
  static Vec CentredWords(Vec samples) {
    return _mm256_unpacklo_epi8(_mm256_setzero_si256(),
                                _mm256_xor_si256(samples, _mm256_set1_epi8(-128)));
  }
  // The same for the samples of the high 8 bytes of each lane (a block's
  // chroma with a sample per pixel).
  static Vec CentredHighWords(Vec samples) {
    return _mm256_unpackhi_epi8(_mm256_setzero_si256(),
                                _mm256_xor_si256(samples, _mm256_set1_epi8(-128)));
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
};

}  // namespace
}  // namespace simd
}  // namespace idsp

#endif  // IDSP_SIMD_OPS_256_H
