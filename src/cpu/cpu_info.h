// Processor identification with CPUID, verified by executing one instruction of
// every extension the processor reports.
#ifndef IDSP_CPU_CPU_INFO_H
#define IDSP_CPU_CPU_INFO_H

#include <stdint.h>

namespace idsp {

enum CpuVendor : int32_t {
  kVendorUnknown = 0,
  kVendorIntel = 1,
  kVendorAmd = 2,
  kVendorCentaur = 3,
  kVendorCyrix = 4,
};

// Feature bits as CPUID defines them.
constexpr uint32_t kFeatureTsc = 1u << 4;
constexpr uint32_t kFeatureMmx = 1u << 23;
constexpr uint32_t kFeatureSse = 1u << 25;
constexpr uint32_t kFeatureSse2 = 1u << 26;
constexpr uint32_t kFeatureHyperThreading = 1u << 28;
constexpr uint32_t kFeatureEcxSse3 = 1u << 0;
constexpr uint32_t kFeatureEcxSsse3 = 1u << 9;
constexpr uint32_t kFeatureEcxOsxsave = 1u << 27;  // the system enabled XSAVE and XGETBV
constexpr uint32_t kFeatureEcxAvx = 1u << 28;
constexpr uint32_t kLeaf7FeatureAvx2 = 1u << 5;  // CPUID leaf 7, sub-leaf 0, EBX
// XCR0: the register state the system saves on a context switch.
constexpr uint64_t kXcr0SseState = 1u << 1;
constexpr uint64_t kXcr0AvxState = 1u << 2;
constexpr uint32_t kExtFeatureLongMode = 1u << 29;
constexpr uint32_t kExtFeature3DNowExt = 1u << 30;
constexpr uint32_t kExtFeature3DNow = 1u << 31;

struct CpuInfo {
  int32_t vendor;
  char vendorString[13];
  char brandString[49];
  uint32_t signature;
  uint32_t featureFlags;
  uint32_t featureFlagsEcx;
  uint32_t miscInfo;
  uint32_t extFeatureFlags;
  uint32_t amdBrandId;
  // CPUID leaf 7 (sub-leaf 0) EBX. AVX2 stays set only when the system saves
  // the YMM registers (XGETBV) and a 256-bit instruction executes.
  uint32_t leaf7FeatureFlags;
};

// The execution probes, in the order detection runs them.
enum class Probe {
  kSse2AndPd,      // ANDPD on XMM registers
  kSsePavgbXmm,    // the 128-bit PAVGB
  k3DNowExtPswapd, // PSWAPD on MMX registers
  k3DNowPfadd,     // a 3DNow! instruction
  kEmms,           // EMMS
  kRdtsc,          // RDTSC
  kAvx2Vpaddb,     // VPADDB on YMM registers
  kSsse3Pshufb,    // PSHUFB on XMM registers
};

// What detection asks of the processor. The native platform executes the
// instructions; tests substitute a platform that plays any processor.
class CpuPlatform {
 public:
  virtual ~CpuPlatform() = default;
  // True when bit 21 (ID) of EFLAGS can be changed, that is CPUID exists.
  virtual bool CanToggleIdFlag() = 0;
  // Executes CPUID for leaf (sub-leaf 0) into regs (EAX, EBX, ECX, EDX).
  // Returns false when the instruction faulted.
  virtual bool Cpuid(uint32_t leaf, uint32_t regs[4]) = 0;
  // Executes the probe's instruction; false when it faulted.
  virtual bool RunProbe(Probe probe) = 0;
  // Reads XCR0 with XGETBV into *value; false when the instruction faulted.
  // Asked only when CPUID reports that the system enabled it (OSXSAVE).
  virtual bool ReadXcr0(uint64_t* value) = 0;
};

CpuPlatform& NativeCpuPlatform();

// Fills info with this processor and returns it. Detection runs once per
// process, on first use; every call copies the record it stored.
CpuInfo* DetectCpu(CpuInfo* info);
// Fills info completely from platform, running every query and probe now.
CpuInfo* DetectCpu(CpuInfo* info, CpuPlatform& platform);

// CPUID for leaf into values (EAX, EBX, ECX, EDX); zeros when it faults.
void QueryCpuid(uint32_t leaf, uint32_t values[4]);
void QueryCpuid(uint32_t leaf, uint32_t values[4], CpuPlatform& platform);

// Runs the execution probes on a filled record, clearing what faults.
void ProbeInstructionSets(CpuInfo* info);
void ProbeInstructionSets(CpuInfo* info, CpuPlatform& platform);

// Builds brandString for a processor without brand-string leaves.
void NameProcessor(CpuInfo* info);

}  // namespace idsp

#endif  // IDSP_CPU_CPU_INFO_H
