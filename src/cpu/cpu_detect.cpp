#include "cpu/cpu_info.h"

#include <string.h>

#include "core/instruction_sets.h"

namespace idsp {
namespace {

struct VendorName {
  const char* text;
  int32_t vendor;
};

constexpr VendorName kVendors[] = {
    {"GenuineIntel", kVendorIntel},
    {"AuthenticAMD", kVendorAmd},
    {"CentaurHauls", kVendorCentaur},
    {"CyrixInstead", kVendorCyrix},
};

// CPUID feature words: leaf 1 EDX and ECX, leaf 0x80000001 EDX, leaf 7 EBX.
struct FeatureWords {
  uint32_t edx;
  uint32_t ecx;
  uint32_t extEdx;
  uint32_t leaf7Ebx;
};

struct ProbeRule {
  Probe probe;
  // The probe runs when any of these bits is set (an empty condition: always).
  FeatureWords required;
  // What a fault costs: the set the probe tries with every set built on it
  // (kIsaNone: no set of the list), and bits besides.
  IsaBits set;
  FeatureWords alsoCleared;
};

// What a fault of rule's probe clears.
constexpr FeatureWords ClearedBy(const ProbeRule& rule) {
  const CpuidBits lost = CpuidBitsLostWith(rule.set);
  const FeatureWords& also = rule.alsoCleared;
  return {lost.edx | also.edx, lost.ecx | also.ecx, also.extEdx, lost.leaf7Ebx | also.leaf7Ebx};
}

// SSE3 is no set of the list, yet it extends SSE2: a fault of SSE or SSE2
// clears it too. 3DNow! extensions build on MMX. AVX2 is probed last, so a
// system that cannot run the narrower sets never gets to execute a 256-bit
// instruction.
constexpr uint32_t k3DNowBoth = kExtFeature3DNow | kExtFeature3DNowExt;
constexpr ProbeRule kProbes[] = {
    {Probe::kSse2AndPd, {kFeatureSse2, 0, 0, 0}, kIsaSse2, {0, kFeatureEcxSse3, 0, 0}},
    {Probe::kSsePavgbXmm, {kFeatureSse, 0, 0, 0}, kIsaSse, {0, kFeatureEcxSse3, 0, 0}},
    {Probe::kSsse3Pshufb, {0, kFeatureEcxSsse3, 0, 0}, kIsaSsse3, {0, 0, 0, 0}},
    {Probe::k3DNowExtPswapd, {0, 0, kExtFeature3DNowExt, 0}, kIsaNone,
     {0, 0, kExtFeature3DNowExt, 0}},
    {Probe::k3DNowPfadd, {0, 0, kExtFeature3DNow, 0}, kIsaNone, {0, 0, k3DNowBoth, 0}},
    {Probe::kEmms, {0, 0, 0, 0}, kIsaMmx, {0, 0, k3DNowBoth, 0}},
    {Probe::kRdtsc, {kFeatureTsc, 0, 0, 0}, kIsaNone, {kFeatureTsc, 0, 0, 0}},
    {Probe::kAvx2Vpaddb, {0, 0, 0, kLeaf7FeatureAvx2}, kIsaAvx2, {0, 0, 0, 0}},
};

// AVX2 is usable only when the system saves the YMM registers on a context
// switch, which XCR0 shows; without OSXSAVE, XGETBV itself is undefined.
void ClearAvx2WithoutYmmState(CpuInfo* info, CpuPlatform& platform) {
  if ((info->leaf7FeatureFlags & kLeaf7FeatureAvx2) == 0) return;
  constexpr uint64_t kYmmState = kXcr0SseState | kXcr0AvxState;
  const uint32_t avxAndXsave = kFeatureEcxAvx | kFeatureEcxOsxsave;
  uint64_t xcr0 = 0;
  if ((info->featureFlagsEcx & avxAndXsave) == avxAndXsave && platform.ReadXcr0(&xcr0) &&
      (xcr0 & kYmmState) == kYmmState) {
    return;
  }
  info->leaf7FeatureFlags &= ~kLeaf7FeatureAvx2;
}

// Copies register values into a string as their little-endian bytes.
template <size_t N>
void StoreRegisters(char* out, const uint32_t (&words)[N]) {
  memcpy(out, words, sizeof words);
}

int32_t VendorFromString(const char* vendorString) {
  for (const VendorName& entry : kVendors) {
    if (memcmp(vendorString, entry.text, 12) == 0) return entry.vendor;
  }
  return kVendorUnknown;
}

}  // namespace

void QueryCpuid(uint32_t leaf, uint32_t values[4], CpuPlatform& platform) {
  values[0] = values[1] = values[2] = values[3] = 0;
  if (!platform.Cpuid(leaf, values)) {
    values[0] = values[1] = values[2] = values[3] = 0;
  }
}

void QueryCpuid(uint32_t leaf, uint32_t values[4]) {
  QueryCpuid(leaf, values, NativeCpuPlatform());
}

void ProbeInstructionSets(CpuInfo* info, CpuPlatform& platform) {
  for (const ProbeRule& rule : kProbes) {
    const FeatureWords& required = rule.required;
    const bool unconditional =
        (required.edx | required.ecx | required.extEdx | required.leaf7Ebx) == 0;
    const bool reported = (info->featureFlags & required.edx) != 0 ||
                          (info->featureFlagsEcx & required.ecx) != 0 ||
                          (info->extFeatureFlags & required.extEdx) != 0 ||
                          (info->leaf7FeatureFlags & required.leaf7Ebx) != 0;
    if (!unconditional && !reported) continue;
    if (platform.RunProbe(rule.probe)) continue;
    const FeatureWords cleared = ClearedBy(rule);
    info->featureFlags &= ~cleared.edx;
    info->featureFlagsEcx &= ~cleared.ecx;
    info->extFeatureFlags &= ~cleared.extEdx;
    info->leaf7FeatureFlags &= ~cleared.leaf7Ebx;
  }
}

void ProbeInstructionSets(CpuInfo* info) {
  ProbeInstructionSets(info, NativeCpuPlatform());
}

CpuInfo* DetectCpu(CpuInfo* info, CpuPlatform& platform) {
  memset(info, 0, sizeof *info);
  strcpy(info->vendorString, "Generic x86");
  if (!platform.CanToggleIdFlag()) return info;

  uint32_t regs[4];
  QueryCpuid(0, regs, platform);
  const uint32_t highestBasicLeaf = regs[0];
  const uint32_t vendorWords[3] = {regs[1], regs[3], regs[2]};
  StoreRegisters(info->vendorString, vendorWords);
  info->vendorString[12] = '\0';
  info->vendor = VendorFromString(info->vendorString);

  // A processor of unknown make is treated as an Intel one.
  const bool intelRules = info->vendor == kVendorIntel || info->vendor == kVendorUnknown;
  const bool amd = info->vendor == kVendorAmd;

  if (highestBasicLeaf >= 1) {
    QueryCpuid(1, regs, platform);
    info->signature = regs[0];
    info->miscInfo = regs[1];
    info->featureFlagsEcx = regs[2];
    info->featureFlags = regs[3];
    const uint32_t logicalProcessors = (info->miscInfo >> 16) & 0xFF;
    if (!intelRules || logicalProcessors == 0) info->featureFlags &= ~kFeatureHyperThreading;
  }
  if (highestBasicLeaf >= 7) {
    QueryCpuid(7, regs, platform);
    info->leaf7FeatureFlags = regs[1];
    ClearAvx2WithoutYmmState(info, platform);
  }

  QueryCpuid(0x80000000u, regs, platform);
  const uint32_t highestExtendedLeaf = regs[0];

  if (highestExtendedLeaf >= 0x80000001u) {
    QueryCpuid(0x80000001u, regs, platform);
    info->extFeatureFlags = regs[3];
    if (!intelRules) info->extFeatureFlags &= ~kExtFeatureLongMode;
    if (amd) {
      info->amdBrandId = regs[1];
      if ((info->amdBrandId & 0xFFF) == 0) {
        const uint32_t brandIndex = info->miscInfo & 0xFF;
        info->amdBrandId |= (brandIndex & 0x1F) | ((brandIndex & 0xE0) << 3);
      }
    } else {
      info->extFeatureFlags &= ~(kExtFeature3DNow | kExtFeature3DNowExt);
    }
  }

  if (highestExtendedLeaf >= 0x80000004u) {
    for (uint32_t part = 0; part < 3; ++part) {
      QueryCpuid(0x80000002u + part, regs, platform);
      StoreRegisters(info->brandString + 16 * part, regs);
    }
    info->brandString[48] = '\0';
  } else {
    NameProcessor(info);
  }

  ProbeInstructionSets(info, platform);
  return info;
}

}  // namespace idsp
