// The widest instruction set every timed implementation may use, so that the
// classes and the baselines are compared on equal terms: idsp's classes are
// narrowed by their factory rows, libyuv by its CPU flag mask, swscale by its
// forced CPU flags.
#ifndef IDSP_BENCH_CEILING_H
#define IDSP_BENCH_CEILING_H

#include <stdint.h>

#include <string>

namespace idsp_bench {

// The ceiling of one of idsp's instruction sets, named as the set is.
struct BenchCeiling {
  uint32_t set;     // idsp's IsaBits
  int libyuvFlags;  // libyuv's kCpuHas* bits it keeps
  int avFlags;      // FFmpeg's AV_CPU_FLAG_* bits it keeps
};

// The name of the ceiling's set.
const char* CeilingName(const BenchCeiling& ceiling);

// The ceiling of that name (sse2, ssse3, avx2), or null.
const BenchCeiling* FindCeiling(const char* name);

// The names FindCeiling knows, separated by '|'.
std::string CeilingNames();

// idsp's instruction sets the ceiling admits, as a bit set.
uint32_t AdmittedIdspSets(const BenchCeiling& ceiling);

// Narrows libyuv and swscale: from now on they pick only code the ceiling
// admits (swscale when its contexts are set up, so call this first).
void ApplyCeiling(const BenchCeiling& ceiling);

}  // namespace idsp_bench

#endif  // IDSP_BENCH_CEILING_H
