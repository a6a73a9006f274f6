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

// What the baselines may use under each of idsp's sets from SSE2 up, the sets
// whose classes the benchmark compares with them.
constexpr BenchCeiling kCeilings[] = {
    {idsp::kIsaSse2, kLibyuvSse2, kAvSse2},
    {idsp::kIsaSsse3, kLibyuvSsse3, kAvSsse3},
    {idsp::kIsaAvx2, kLibyuvAvx2, kAvAvx2},
};

constexpr bool HasCeiling(uint32_t set) {
  for (const BenchCeiling& ceiling : kCeilings) {
    if (ceiling.set == set) return true;
  }
  return false;
}

// A set added to the list fails to build here until the baselines' flags
// for it are written down.
constexpr bool CoversTheComparedSets() {
  const uint32_t compared = idsp::WithSetsBuiltOnThem(idsp::kIsaSse2);
  for (const idsp::InstructionSet& set : idsp::kInstructionSets) {
    if (((compared & set.bit) != 0) != HasCeiling(set.bit)) return false;
  }
  return true;
}
static_assert(CoversTheComparedSets(),
              "every instruction set from SSE2 up needs the baselines' flags in kCeilings, and "
              "no other set has them");

}  // namespace

const char* CeilingName(const BenchCeiling& ceiling) {
  return idsp::FindInstructionSet(ceiling.set)->name;
}

const BenchCeiling* FindCeiling(const char* name) {
  for (const BenchCeiling& ceiling : kCeilings) {
    if (strcmp(CeilingName(ceiling), name) == 0) return &ceiling;
  }
  return nullptr;
}

std::string CeilingNames() {
  std::string names;
  for (const BenchCeiling& ceiling : kCeilings) {
    names += (names.empty() ? "" : "|") + std::string(CeilingName(ceiling));
  }
  return names;
}

uint32_t AdmittedIdspSets(const BenchCeiling& ceiling) {
  return idsp::AdmittedBy(idsp::FindInstructionSet(ceiling.set)->ceiling);
}

void ApplyCeiling(const BenchCeiling& ceiling) {
  libyuv::MaskCpuFlags(ceiling.libyuvFlags);
  av_force_cpu_flags(av_get_cpu_flags() & ceiling.avFlags);
}

}  // namespace idsp_bench
