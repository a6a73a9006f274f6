#include <immintrin.h>

#include "yuy2/yuy2_blocks_wide.h"
#include "yuy2/yuy2_ops_128.h"
#include "yuy2/yuy2_rows.h"

namespace idsp {
namespace {

// Blocks of 32 pixels: 32 luma bytes, 16 U and 16 V samples. The interleaved
// chroma pairs are placed so that each 128-bit lane holds those of its own 16
// pixels; the byte unpacks then work within lanes, and only the stores cross
// them. Lines end in blocks of 16 pixels.
struct Avx2Ops {
  static constexpr int32_t kPixels = 32;
  using Narrower = Yuy2Ops128;
  using Luma = __m256i;
  using Chroma = __m128i;

  static Luma LoadLuma(const uint8_t* src) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  }
  static Chroma LoadChroma(const uint8_t* src) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  }
  static Luma Splat(uint8_t byte) { return _mm256_set1_epi8(static_cast<char>(byte)); }
  static Luma AddSaturated(Luma a, Luma b) { return _mm256_adds_epu8(a, b); }
  static Luma SubtractSaturated(Luma a, Luma b) { return _mm256_subs_epu8(a, b); }
  static __m256i Average(__m256i a, __m256i b) { return _mm256_avg_epu8(a, b); }
  static __m128i Average(__m128i a, __m128i b) { return _mm_avg_epu8(a, b); }

  static void StorePixels(uint8_t* dst, Luma y, Chroma u, Chroma v) {
    __m256i pixels[2];
    Interleave(y, u, v, pixels);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), pixels[0]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 32), pixels[1]);
  }
  static void StreamPixels(uint8_t* dst, Luma y, Chroma u, Chroma v) {
    __m256i pixels[2];
    Interleave(y, u, v, pixels);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(dst), pixels[0]);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + 32), pixels[1]);
  }

 private:
  static void Interleave(Luma y, Chroma u, Chroma v, __m256i pixels[2]) {
    const __m256i chroma = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi8(u, v)),
                                                   _mm_unpackhi_epi8(u, v), 1);
    const __m256i low = _mm256_unpacklo_epi8(y, chroma);   // pixels 0-7 and 16-23
    const __m256i high = _mm256_unpackhi_epi8(y, chroma);  // pixels 8-15 and 24-31
    pixels[0] = _mm256_permute2x128_si256(low, high, 0x20);
    pixels[1] = _mm256_permute2x128_si256(low, high, 0x31);
  }
};

}  // namespace

void PackYuy2FrameAvx2(const Yuy2Frame& frame, int32_t lumaOffset, bool interlaced) {
  PackFrame(frame, interlaced, WidePackKernel<Avx2Ops>(frame.width, lumaOffset));
}

void DeinterlaceYuy2FrameAvx2(const Yuy2Frame& frame, int32_t lumaOffset) {
  DeinterlaceFrame(frame, WideDeintKernel<Avx2Ops>(frame.width, lumaOffset));
  _mm_sfence();
}

}  // namespace idsp
