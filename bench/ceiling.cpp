#include "ceiling.h"

#include <string.h>

#include <string>

extern "C" {
#include <libavutil/cpu.h>
}
#include <libyuv/cpu_id.h>

#include "core/instruction_sets.h"

namespace idsp_bench {
namespace {

constexpr const char* kUpToSse2[] = {"mmx", "sse", "sse2", nullptr};
constexpr const char* kUpToSsse3[] = {"mmx", "sse", "sse2", "sse3", "ssse3", nullptr};
constexpr const char* kUpToAvx2[] = {"mmx", "sse",   "sse2", "sse3", "ssse3", "sse41",
                                     "sse42", "avx", "avx2", nullptr};

// ERMS (a fast rep movsb) is no vector set: libyuv's copy rows may use it
// under every ceiling, as memcpy may.
constexpr int kLibyuvSse2 = libyuv::kCpuInitialized | libyuv::kCpuHasX86 |
                            libyuv::kCpuHasSSE2 | libyuv::kCpuHasERMS;
constexpr int kLibyuvSsse3 = kLibyuvSse2 | libyuv::kCpuHasSSSE3;
// AVX-512 and what builds on it stay out.
constexpr int kLibyuvAvx2 = kLibyuvSsse3 | libyuv::kCpuHasSSE41 | libyuv::kCpuHasSSE42 |
                            libyuv::kCpuHasAVX | libyuv::kCpuHasAVX2 | libyuv::kCpuHasFMA3 |
                            libyuv::kCpuHasF16C;

constexpr int kAvSse2 =
    AV_CPU_FLAG_MMX | AV_CPU_FLAG_MMXEXT | AV_CPU_FLAG_SSE | AV_CPU_FLAG_SSE2 | AV_CPU_FLAG_CMOV;
constexpr int kAvSsse3 = kAvSse2 | AV_CPU_FLAG_SSE3 | AV_CPU_FLAG_SSSE3;
constexpr int kAvAvx2 = kAvSsse3 | AV_CPU_FLAG_SSE4 | AV_CPU_FLAG_SSE42 | AV_CPU_FLAG_AVX |
                        AV_CPU_FLAG_AVX2 | AV_CPU_FLAG_FMA3 | AV_CPU_FLAG_BMI1 |
                        AV_CPU_FLAG_BMI2;

constexpr BenchCeiling kCeilings[] = {
    {"sse2", kUpToSse2, kLibyuvSse2, kAvSse2},
    {"ssse3", kUpToSsse3, kLibyuvSsse3, kAvSsse3},
    {"avx2", kUpToAvx2, kLibyuvAvx2, kAvAvx2},
};

bool Admits(const BenchCeiling& ceiling, const char* set) {
  for (const char* const* name = ceiling.sets; *name != nullptr; ++name) {
    if (strcmp(*name, set) == 0) return true;
  }
  return false;
}

}  // namespace

const BenchCeiling* FindCeiling(const char* name) {
  for (const BenchCeiling& ceiling : kCeilings) {
    if (strcmp(ceiling.name, name) == 0) return &ceiling;
  }
  return nullptr;
}

std::string CeilingNames() {
  std::string names;
  for (const BenchCeiling& ceiling : kCeilings) {
    names += (names.empty() ? "" : "|") + std::string(ceiling.name);
  }
  return names;
}

uint32_t AdmittedIdspSets(const BenchCeiling& ceiling) {
  uint32_t admitted = idsp::kIsaNone;
  for (const idsp::InstructionSet& set : idsp::kInstructionSets) {
    if (Admits(ceiling, set.name)) admitted |= set.bit;
  }
  return admitted;
}

void ApplyCeiling(const BenchCeiling& ceiling) {
  libyuv::MaskCpuFlags(ceiling.libyuvFlags);
  av_force_cpu_flags(av_get_cpu_flags() & ceiling.avFlags);
}

}  // namespace idsp_bench
