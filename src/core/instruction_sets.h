// The instruction sets the converter classes use, as one list: what the
// factory admits under a ceiling, the order it tries the rows in, which
// processors offer each set, and the names the benchmark, the tool and the
// tests print, and what a failed probe of detection clears. A new set is an
// entry here (its bit, the set it builds on, its ceiling, its CPUID bits and
// those it owns, its field of the C interface's idsp_cpu_info), besides its
// detection, its C constants (idsp_c.h) and its kernels.
#ifndef IDSP_CORE_INSTRUCTION_SETS_H
#define IDSP_CORE_INSTRUCTION_SETS_H

#include <stdint.h>

#include <array>

#include "cpu/cpu_info.h"
#include "idsp/idsp_c.h"

namespace idsp {

// Instruction sets a converter class may need, as a bit set.
enum IsaBits : uint32_t {
  kIsaNone = 0,
  kIsaMmx = 1u << 0,
  kIsaSse = 1u << 1,
  kIsaSse2 = 1u << 2,
  kIsaAvx2 = 1u << 3,
  kIsaSsse3 = 1u << 4,
};

// The widest instruction set the factory may use, whatever the processor
// offers: a host or a tool that wants a narrower code path (to compare
// classes, or to work around a processor) sets one. kAuto sets no limit,
// kScalar admits none; the values are those of the C interface's IDSP_ISA_*.
enum class IsaCeiling : int32_t {
  kAuto = 0,
  kScalar = 1,
  kMmx = 2,
  kSse = 3,
  kSse2 = 4,
  kAvx2 = 5,
  kSsse3 = 6,  // admits SSE2 and below, not AVX2: the values follow no order
};

// The CPUID bits a processor reports for a set, as detection leaves them (it
// clears the bit of a set whose probe faults or whose registers the system
// does not save): leaf 1 EDX and ECX, leaf 7 EBX.
struct CpuidBits {
  uint32_t edx;
  uint32_t ecx;
  uint32_t leaf7Ebx;
};

struct InstructionSet {
  IsaBits bit;
  // The set whose instructions this one's kernels use too (kIsaNone for the
  // first): a processor or system that cannot run it cannot run this one.
  IsaBits buildsOn;
  IsaCeiling ceiling;  // the ceiling that admits this set and every one before it
  const char* name;    // lower case, as the tool's --isa takes it
  CpuidBits cpuid;     // usable when the processor reports all of them
  // The bits among those that are this set's own feature: what detection
  // clears when the set, or one it builds on, cannot run.
  CpuidBits owns;
  // Its has_ field of the C interface's idsp_cpu_info: whether the factory
  // may use the set on this processor.
  int32_t idsp_cpu_info::*usableField;
};

// Narrowest first, each set after the one it builds on. The factory tries the
// rows needing later sets first.
inline constexpr InstructionSet kInstructionSets[] = {
    {kIsaMmx, kIsaNone, IsaCeiling::kMmx, "mmx", {kFeatureMmx, 0, 0}, {kFeatureMmx, 0, 0},
     &idsp_cpu_info::has_mmx},
    {kIsaSse, kIsaMmx, IsaCeiling::kSse, "sse", {kFeatureSse, 0, 0}, {kFeatureSse, 0, 0},
     &idsp_cpu_info::has_sse},
    {kIsaSse2, kIsaSse, IsaCeiling::kSse2, "sse2", {kFeatureSse2, 0, 0}, {kFeatureSse2, 0, 0},
     &idsp_cpu_info::has_sse2},
    // The SSSE3 kernels are SSE2 kernels with byte shuffles.
    {kIsaSsse3, kIsaSse2, IsaCeiling::kSsse3, "ssse3", {kFeatureSse2, kFeatureEcxSsse3, 0},
     {0, kFeatureEcxSsse3, 0}, &idsp_cpu_info::has_ssse3},
    // The AVX2 kernels are compiled with SSSE3 and SSE4.1 too.
    {kIsaAvx2, kIsaSsse3, IsaCeiling::kAvx2, "avx2", {0, 0, kLeaf7FeatureAvx2},
     {0, 0, kLeaf7FeatureAvx2}, &idsp_cpu_info::has_avx2},
};

inline constexpr int32_t kInstructionSetCount =
    static_cast<int32_t>(sizeof kInstructionSets / sizeof *kInstructionSets);

constexpr bool HasAnyBit(const CpuidBits& bits) {
  return (bits.edx | bits.ecx | bits.leaf7Ebx) != 0;
}

constexpr CpuidBits CommonBits(const CpuidBits& a, const CpuidBits& b) {
  return {a.edx & b.edx, a.ecx & b.ecx, a.leaf7Ebx & b.leaf7Ebx};
}

constexpr bool SameBits(const CpuidBits& a, const CpuidBits& b) {
  return a.edx == b.edx && a.ecx == b.ecx && a.leaf7Ebx == b.leaf7Ebx;
}

// Each set builds on exactly one set listed before it, the first on none, so
// one pass in the list's order follows the relation from any set upwards.
constexpr bool EverySetBuildsOnAnEarlierOne() {
  uint32_t earlier = kIsaNone;
  for (const InstructionSet& set : kInstructionSets) {
    const bool oneEarlierSet = (set.buildsOn & (set.buildsOn - 1)) == 0 &&
                               (set.buildsOn & earlier) == set.buildsOn;
    if (!oneEarlierSet || (earlier != kIsaNone) != (set.buildsOn != kIsaNone)) return false;
    earlier |= set.bit;
  }
  return true;
}
static_assert(EverySetBuildsOnAnEarlierOne(),
              "every instruction set but the first builds on one listed before it");

// Each set owns some of the bits it needs, and no bit another set owns: a
// fault clears exactly the sets it concerns.
constexpr bool EverySetOwnsBitsOfItsOwn() {
  for (const InstructionSet& set : kInstructionSets) {
    if (!HasAnyBit(set.owns) || !SameBits(CommonBits(set.owns, set.cpuid), set.owns)) {
      return false;
    }
    for (const InstructionSet& other : kInstructionSets) {
      if (&other != &set && HasAnyBit(CommonBits(set.owns, other.owns))) return false;
    }
  }
  return true;
}
static_assert(EverySetOwnsBitsOfItsOwn(),
              "every instruction set owns CPUID bits it needs that no other set owns");

// isa's sets with every set that builds on one of them, directly or through
// others: what cannot run when one of isa's sets cannot.
constexpr uint32_t WithSetsBuiltOnThem(uint32_t isa) {
  for (const InstructionSet& set : kInstructionSets) {
    if (set.buildsOn & isa) isa |= set.bit;
  }
  return isa;
}

// The CPUID bits detection clears when isa's sets cannot run: theirs and
// those of every set built on them.
constexpr CpuidBits CpuidBitsLostWith(uint32_t isa) {
  const uint32_t lost = WithSetsBuiltOnThem(isa);
  CpuidBits bits{0, 0, 0};
  for (const InstructionSet& set : kInstructionSets) {
    if ((lost & set.bit) == 0) continue;
    bits.edx |= set.owns.edx;
    bits.ecx |= set.owns.ecx;
    bits.leaf7Ebx |= set.owns.leaf7Ebx;
  }
  return bits;
}

// The position after the latest set of isa in the list: 0 for none, 1 for
// MMX alone, and so on. Rows are tried in descending rank.
constexpr int32_t IsaRank(uint32_t isa) {
  int32_t rank = 0;
  for (int32_t i = 0; i < kInstructionSetCount; ++i) {
    if (isa & kInstructionSets[i].bit) rank = i + 1;
  }
  return rank;
}

// Every set of the list.
constexpr uint32_t AllInstructionSets() {
  uint32_t all = kIsaNone;
  for (const InstructionSet& set : kInstructionSets) all |= set.bit;
  return all;
}

// The sets a ceiling admits: every set for kAuto, none for kScalar or for a
// value that names no ceiling.
constexpr uint32_t AdmittedBy(IsaCeiling ceiling) {
  if (ceiling == IsaCeiling::kAuto) return AllInstructionSets();
  uint32_t admitted = kIsaNone;
  for (const InstructionSet& set : kInstructionSets) {
    admitted |= set.bit;
    if (set.ceiling == ceiling) return admitted;
  }
  return kIsaNone;
}

// A ceiling with the name the tool's --isa and the GStreamer element's isa
// property take.
struct NamedCeiling {
  IsaCeiling ceiling;
  const char* name;
};

constexpr std::array<NamedCeiling, kInstructionSetCount + 2> ListNamedCeilings() {
  std::array<NamedCeiling, kInstructionSetCount + 2> named{
      {{IsaCeiling::kAuto, "auto"}, {IsaCeiling::kScalar, "scalar"}}};
  for (int32_t i = 0; i < kInstructionSetCount; ++i) {
    named[i + 2] = {kInstructionSets[i].ceiling, kInstructionSets[i].name};
  }
  return named;
}

// Every ceiling: auto, scalar, then each set's, narrowest first.
inline constexpr std::array<NamedCeiling, kInstructionSetCount + 2> kNamedCeilings =
    ListNamedCeilings();

struct NamedCeilingRange {
  const NamedCeiling* first;
  const NamedCeiling* last;
  constexpr const NamedCeiling* begin() const { return first; }
  constexpr const NamedCeiling* end() const { return last; }
};

// The ceilings that set a limit, narrowest first: every one but auto.
constexpr NamedCeilingRange LimitingCeilings() {
  return {kNamedCeilings.data() + 1, kNamedCeilings.data() + kNamedCeilings.size()};
}

constexpr bool IsIsaCeiling(int32_t value) {
  for (const NamedCeiling& named : kNamedCeilings) {
    if (value == static_cast<int32_t>(named.ceiling)) return true;
  }
  return false;
}

// The entry whose bit is isa, or null.
constexpr const InstructionSet* FindInstructionSet(uint32_t isa) {
  for (const InstructionSet& set : kInstructionSets) {
    if (set.bit == isa) return &set;
  }
  return nullptr;
}

// The C interface's IDSP_ISA_* constants, in the list's order: each set's
// ceiling has the value of its C constant, and each set a has_ field of its
// own. A set of the list without them fails to build.
inline constexpr int32_t kCeilingConstants[] = {IDSP_ISA_MMX, IDSP_ISA_SSE, IDSP_ISA_SSE2,
                                                IDSP_ISA_SSSE3, IDSP_ISA_AVX2};

constexpr bool MatchesTheCInterface() {
  if (sizeof kCeilingConstants / sizeof *kCeilingConstants != kInstructionSetCount) return false;
  for (int32_t i = 0; i < kInstructionSetCount; ++i) {
    if (static_cast<int32_t>(kInstructionSets[i].ceiling) != kCeilingConstants[i]) return false;
    for (int32_t j = 0; j < i; ++j) {
      if (kInstructionSets[j].usableField == kInstructionSets[i].usableField) return false;
    }
  }
  return IDSP_ISA_AUTO == static_cast<int32_t>(IsaCeiling::kAuto) &&
         IDSP_ISA_SCALAR == static_cast<int32_t>(IsaCeiling::kScalar);
}
static_assert(MatchesTheCInterface(),
              "every instruction set needs its IDSP_ISA_* ceiling of the same value and a has_ "
              "field of its own, in the list's order");

}  // namespace idsp

#endif  // IDSP_CORE_INSTRUCTION_SETS_H
