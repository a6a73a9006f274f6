// The instruction sets as the C interface names them: each set's IDSP_ISA_*
// ceiling and its has_ field of idsp_cpu_info, one entry per set of
// kInstructionSets in its order. A set of the list without its entry, or with
// a ceiling constant of another value, fails to build.
#ifndef IDSP_CAPI_C_INSTRUCTION_SETS_H
#define IDSP_CAPI_C_INSTRUCTION_SETS_H

#include <stdint.h>

#include "core/instruction_sets.h"
#include "idsp/idsp_c.h"

namespace idsp {

struct CInstructionSet {
  IsaBits set;
  int32_t ceiling;                // IDSP_ISA_*
  int32_t idsp_cpu_info::*usable;  // has_*: whether the factory may use the set
};

inline constexpr CInstructionSet kCInstructionSets[] = {
    {kIsaMmx, IDSP_ISA_MMX, &idsp_cpu_info::has_mmx},
    {kIsaSse, IDSP_ISA_SSE, &idsp_cpu_info::has_sse},
    {kIsaSse2, IDSP_ISA_SSE2, &idsp_cpu_info::has_sse2},
    {kIsaSsse3, IDSP_ISA_SSSE3, &idsp_cpu_info::has_ssse3},
    {kIsaAvx2, IDSP_ISA_AVX2, &idsp_cpu_info::has_avx2},
};

constexpr bool MatchesTheInstructionSets() {
  constexpr int32_t count =
      static_cast<int32_t>(sizeof kCInstructionSets / sizeof *kCInstructionSets);
  if (count != kInstructionSetCount) return false;
  for (int32_t i = 0; i < count; ++i) {
    const CInstructionSet& named = kCInstructionSets[i];
    if (named.set != kInstructionSets[i].bit ||
        named.ceiling != static_cast<int32_t>(kInstructionSets[i].ceiling)) {
      return false;
    }
    for (int32_t j = 0; j < i; ++j) {
      if (kCInstructionSets[j].usable == named.usable) return false;
    }
  }
  return true;
}
static_assert(MatchesTheInstructionSets(),
              "every instruction set needs its IDSP_ISA_* ceiling of the same value and a has_ "
              "field of its own, in the list's order");
static_assert(IDSP_ISA_AUTO == static_cast<int32_t>(IsaCeiling::kAuto) &&
                  IDSP_ISA_SCALAR == static_cast<int32_t>(IsaCeiling::kScalar),
              "IDSP_ISA_AUTO and IDSP_ISA_SCALAR disagree with IsaCeiling");

}  // namespace idsp

#endif  // IDSP_CAPI_C_INSTRUCTION_SETS_H
