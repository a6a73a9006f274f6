/*
 * Checks processor detection, first against a scripted processor and then against the real one.
 * The fake platform answers each CPUID leaf, probe and XCR0 read from tables a test fills in, and
 * the test compares the resulting record, the probes that ran and the converter class chosen from
 * it. The fault guard tests execute real undefined instructions and swap the process's signal
 * handlers, so each has to put back the handlers it found. The last tests need the actual machine:
 * they compare the stored record with a fresh detection and with what the operating system
 * reports.
 */
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <setjmp.h>
#include <signal.h>
#endif

#include "core/factory.h"
#include "cpu/cpu_info.h"
#include "cpu/fault_guard.h"
#include "idsp/idsp_c.h"

namespace idsp {
namespace {

using Registers = std::array<uint32_t, 4>;  // EAX, EBX, ECX, EDX

// Leaf 1 EDX bits handed to a fake processor together, so that a test can see which of them
// detection or a probe took away.
constexpr uint32_t kAllFeatures = kFeatureTsc | kFeatureMmx | kFeatureSse | kFeatureSse2 |
                                  kFeatureHyperThreading;
// The same idea for EDX of leaf 0x80000001.
constexpr uint32_t kAllExtFeatures = kExtFeatureLongMode | kExtFeature3DNowExt | kExtFeature3DNow;

// A processor played by the test: CPUID answers per leaf, whether EFLAGS.ID
// toggles, which queries and probes fault. Records the probes it ran.
class FakePlatform : public CpuPlatform {
 public:
  // False plays a processor whose EFLAGS.ID bit cannot be toggled, the classic sign that CPUID
  // does not exist.
  bool hasCpuid = true;
  // A leaf with no entry here answers four zeros and still counts as a successful query.
  std::map<uint32_t, Registers> leaves;
  std::set<uint32_t> faultingLeaves;
  // Probes listed here report a fault. An empty set means that each instruction set the leaves
  // report also executes.
  std::set<Probe> faultingProbes;
  // Probes in the order they ran, the faulting ones included. The list grows over repeated
  // detections on one platform until a test clears it.
  std::vector<Probe> probesRun;
  // XCR0 of a system that saves the x87, SSE and AVX state.
  uint64_t xcr0 = 1 | kXcr0SseState | kXcr0AvxState;
  bool xgetbvFaults = false;
  // Counts attempts, so a read that faults is counted too.
  int xgetbvCalls = 0;

  bool CanToggleIdFlag() override { return hasCpuid; }

  // The faulting set is looked at before the table, so a leaf that has an answer can still be made
  // to fault. The return value tells whether the query completed.
  bool Cpuid(uint32_t leaf, uint32_t regs[4]) override {
    if (faultingLeaves.count(leaf)) {
      // Nonzero in all four registers, so a caller that keeps the registers of a failed query is
      // noticed by the tests that expect zeros.
      regs[0] = regs[1] = regs[2] = regs[3] = 0xDEADBEEF;  // what a half-run query might leave
      return false;
    }
    const auto it = leaves.find(leaf);
    const Registers values = it == leaves.end() ? Registers{} : it->second;
    for (int i = 0; i < 4; ++i) regs[i] = values[i];
    return true;
  }

  // Records the probe before deciding its outcome, because the tests compare the list of attempts
  // and not of successes.
  bool RunProbe(Probe probe) override {
    probesRun.push_back(probe);
    return faultingProbes.count(probe) == 0;
  }

  // Leaves *value untouched on a fault, so a caller must go by the return value.
  bool ReadXcr0(uint64_t* value) override {
    ++xgetbvCalls;
    if (xgetbvFaults) return false;
    *value = xcr0;
    return true;
  }

  // Leaf 0: the highest basic leaf and the vendor string.
  FakePlatform& Vendor(const char* vendor, uint32_t highestBasicLeaf = 1) {
    // CPUID spreads the vendor string over EBX, EDX, ECX in that order, while the array is ordered
    // EAX, EBX, ECX, EDX. "GenuineIntel" thus puts "Genu" in slot 1, "ineI" in slot 3 and "ntel"
    // in slot 2. The name has to supply twelve characters.
    Registers regs{highestBasicLeaf, 0, 0, 0};
    memcpy(&regs[1], vendor, 4);
    memcpy(&regs[3], vendor + 4, 4);
    memcpy(&regs[2], vendor + 8, 4);
    leaves[0] = regs;
    return *this;
  }
  // misc is the EBX word: its low byte carries the brand index and bits 16-23 the number of
  // logical processors. The tests below build it from those two pieces.
  FakePlatform& Leaf1(uint32_t signature, uint32_t misc, uint32_t ecx, uint32_t edx) {
    leaves[1] = {signature, misc, ecx, edx};
    return *this;
  }
  // Sets the highest extended leaf and the feature leaf together, so a second call replaces both.
  // A highest leaf below 0x80000004 puts the brand string out of reach, even if Brand filled it
  // in.
  FakePlatform& Extended(uint32_t highest, uint32_t ebx = 0, uint32_t edx = 0) {
    leaves[0x80000000u] = {highest, 0, 0, 0};
    leaves[0x80000001u] = {0, ebx, 0, edx};
    return *this;
  }
  // Does not raise the highest basic leaf. Vendor must be given 7 or more for detection to look at
  // this answer.
  FakePlatform& Leaf7(uint32_t ebx) {
    leaves[7] = {0, ebx, 0, 0};
    return *this;
  }
  // Cuts the text into three pieces of 16 bytes for leaves 0x80000002 to 0x80000004. strncpy pads
  // a short text with zeros, and exactly 48 characters leave no terminator, which does no harm
  // because the pieces are copied by size.
  FakePlatform& Brand(const char* text) {
    char brand[48] = {};
    strncpy(brand, text, sizeof brand);
    for (uint32_t part = 0; part < 3; ++part) {
      Registers regs;
      memcpy(regs.data(), brand + 16 * part, 16);
      leaves[0x80000002u + part] = regs;
    }
    return *this;
  }
};

// Runs detection on the given platform instead of the stored record. The platform is taken by
// reference so that the test can read its recorded probes and XGETBV calls afterwards.
CpuInfo Detect(FakePlatform& platform) {
  CpuInfo info;
  memset(&info, 0x5A, sizeof info);  // detection must not depend on what was there
  DetectCpu(&info, platform);
  return info;
}

// The leaves are filled in although CPUID is declared absent, so any query made regardless would
// show up in the record as Intel data.
TEST(DetectCpu, WithoutCpuidReportsAGenericProcessorAndProbesNothing) {
  FakePlatform platform;
  platform.hasCpuid = false;
  platform.Vendor("GenuineIntel").Leaf1(0x6B1, 0x10000, 1, kAllFeatures);
  const CpuInfo info = Detect(platform);
  EXPECT_EQ(info.vendor, 0);
  EXPECT_STREQ(info.vendorString, "Generic x86");
  EXPECT_STREQ(info.brandString, "");
  // The OR is zero only when each of the six words is zero.
  EXPECT_EQ(info.signature | info.featureFlags | info.featureFlagsEcx | info.miscInfo |
                info.extFeatureFlags | info.amdBrandId,
            0u);
  EXPECT_TRUE(platform.probesRun.empty());
}

// The extension words pass through unchanged here: bits 16-23 of 0x00100800 give 16 logical
// processors, so the hyper-threading bit is kept, and for this vendor long mode is kept too.
TEST(DetectCpu, ReadsIdentificationLeaves) {
  FakePlatform platform;
  platform.Vendor("GenuineIntel", 2)
      .Leaf1(0x000906EA, 0x00100800, 0x7FFAFBFF, 0xBFEBFBFF)
      .Extended(0x80000008u, 0, 0x2C100800)
      .Brand("Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
  const CpuInfo info = Detect(platform);
  EXPECT_EQ(info.vendor, kVendorIntel);
  EXPECT_STREQ(info.vendorString, "GenuineIntel");
  EXPECT_STREQ(info.brandString, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
  EXPECT_EQ(info.signature, 0x000906EAu);
  EXPECT_EQ(info.miscInfo, 0x00100800u);
  EXPECT_EQ(info.featureFlags, 0xBFEBFBFFu);
  EXPECT_EQ(info.featureFlagsEcx, 0x7FFAFBFFu);
  EXPECT_EQ(info.extFeatureFlags, 0x2C100800u);
  EXPECT_EQ(info.amdBrandId, 0u);
  // The order is part of the expectation. No 3DNow! probe runs because bits 30 and 31 of
  // 0x2C100800 are clear, and no AVX2 probe because the highest basic leaf is 2 and leaf 7 is out
  // of reach.
  const std::vector<Probe> expected{Probe::kSse2AndPd, Probe::kSsePavgbXmm, Probe::kSsse3Pshufb,
                                    Probe::kEmms, Probe::kRdtsc};
  EXPECT_EQ(platform.probesRun, expected);
}

TEST(DetectCpu, VendorCodes) {
  // The last entry differs from Intel's name in its final letter, which shows that all twelve
  // characters count. An unknown vendor still has its string reported as read.
  const std::pair<const char*, int32_t> vendors[] = {
      {"GenuineIntel", kVendorIntel}, {"AuthenticAMD", kVendorAmd},
      {"CentaurHauls", kVendorCentaur}, {"CyrixInstead", kVendorCyrix},
      {"HygonGenuine", kVendorUnknown}, {"GenuineIntek", kVendorUnknown}};
  for (const auto& vendor : vendors) {
    FakePlatform platform;
    platform.Vendor(vendor.first);
    const CpuInfo info = Detect(platform);
    EXPECT_EQ(info.vendor, vendor.second) << vendor.first;
    EXPECT_STREQ(info.vendorString, vendor.first);
  }
}

// Which bits survive the vendor rules, for a processor reporting them all.
TEST(DetectCpu, VendorRulesForHyperThreadingLongModeAnd3DNow) {
  struct Rule {
    const char* vendor;
    // Goes into bits 16-23 of leaf 1 EBX, so 2 becomes 0x20000. With 0 the hyper-threading bit is
    // dropped even for the vendors that may keep it.
    uint32_t logicalProcessors;
    bool keepsHyperThreading;
    bool keepsLongMode;
    bool keeps3DNow;
  };
  // Unknown vendors follow the Intel rows. AMD loses hyper-threading and long mode but is the one
  // vendor here to keep 3DNow!, and the Centaur and Cyrix rows lose all three.
  const Rule rules[] = {
      {"GenuineIntel", 2, true, true, false},  {"GenuineIntel", 0, false, true, false},
      {"AuthenticAMD", 2, false, false, true}, {"CentaurHauls", 2, false, false, false},
      {"CyrixInstead", 2, false, false, false}, {"UnknownMaker", 2, true, true, false},
      {"UnknownMaker", 0, false, true, false},
  };
  for (const Rule& rule : rules) {
    FakePlatform platform;
    platform.Vendor(rule.vendor)
        .Leaf1(0xF29, rule.logicalProcessors << 16, 0, kAllFeatures)
        .Extended(0x80000001u, 0x123, kAllExtFeatures);
    const CpuInfo info = Detect(platform);
    SCOPED_TRACE(std::string(rule.vendor) + " with " + std::to_string(rule.logicalProcessors) +
                 " logical processors");
    EXPECT_EQ((info.featureFlags & kFeatureHyperThreading) != 0, rule.keepsHyperThreading);
    EXPECT_EQ((info.extFeatureFlags & kExtFeatureLongMode) != 0, rule.keepsLongMode);
    const uint32_t threeDNow = kExtFeature3DNow | kExtFeature3DNowExt;
    // Compares both 3DNow! bits at once, so a rule that dropped just one of them would fail.
    EXPECT_EQ(info.extFeatureFlags & threeDNow, rule.keeps3DNow ? threeDNow : 0u);
    // No probe faults in this test, so any other feature bit that goes missing was taken by a
    // vendor rule.
    EXPECT_EQ(info.featureFlags & ~kFeatureHyperThreading, kAllFeatures & ~kFeatureHyperThreading);
  }
}

// Works through index 0x47: its top three bits are 2 and its low five bits are 7, which gives (2
// << 8) | 7 = 0x207. That fills the empty bits 0-11 of 0xABC0F000 and leaves the upper bits alone,
// hence 0xABC0F207.
TEST(DetectCpu, CompletesTheAmdBrandIdFromTheEightBitBrandIndex) {
  FakePlatform platform;
  platform.Vendor("AuthenticAMD").Leaf1(0x681, 0x47, 0, 0).Extended(0x80000001u, 0xABC0F000u);
  EXPECT_EQ(Detect(platform).amdBrandId, 0xABC0F207u);

  platform.Extended(0x80000001u, 0x0000010Au);  // bits 0-11 already set: kept as read
  EXPECT_EQ(Detect(platform).amdBrandId, 0x10Au);
}

TEST(DetectCpu, AFaultingQueryDeliversZeros) {
  // Starts nonzero, so the zeros expected below must have been written by QueryCpuid, over both
  // these values and the garbage of the faulting query.
  uint32_t values[4] = {1, 2, 3, 4};
  FakePlatform platform;
  platform.faultingLeaves = {1};
  QueryCpuid(1, values, platform);
  for (uint32_t value : values) EXPECT_EQ(value, 0u);

  // Leaf 1 is still in the faulting set, so the answers given here are never delivered and
  // detection goes on with zeros.
  platform.Vendor("GenuineIntel").Leaf1(0x6B1, 0, 0, kAllFeatures).Extended(0x80000004u);
  const CpuInfo info = Detect(platform);
  EXPECT_EQ(info.signature, 0u);
  EXPECT_EQ(info.featureFlags, 0u);
  // The EMMS probe runs even though no feature bit is reported, while the others wait for the bit
  // they test.
  const std::vector<Probe> onlyEmms{Probe::kEmms};
  EXPECT_EQ(platform.probesRun, onlyEmms);
}

// Each probe that faults clears exactly its bits, and the probes after it
// look at the flags as it left them.
TEST(ProbeInstructionSets, AFaultClearsExactlyTheListedBits) {
  // One row per probe: the probe that faults, then what must remain of each of the four flag
  // words.
  struct Fault {
    Probe probe;
    uint32_t flagsLeft;
    uint32_t ecxLeft;
    uint32_t extLeft;
    uint32_t leaf7Left;
  };
  constexpr uint32_t kAmdExt = kExtFeature3DNow | kExtFeature3DNowExt;
  constexpr uint32_t kBmi2 = 1u << 8;  // a leaf 7 bit no probe touches
  constexpr uint32_t kLeaf7 = kLeaf7FeatureAvx2 | kBmi2;
  constexpr uint32_t kEcx = kFeatureEcxSse3 | kFeatureEcxSsse3;
  // Newer sets go down with the older ones they need: without SSE2 the SSE3, SSSE3 and AVX2 bits
  // are cleared, whereas an SSSE3 fault leaves SSE3. The EMMS row also loses both 3DNow! bits yet
  // keeps SSE3. A 3DNow! fault or an RDTSC fault touches nothing outside its own word.
  const Fault faults[] = {
      {Probe::kSse2AndPd, kAllFeatures & ~kFeatureSse2, 0, kAmdExt, kBmi2},
      {Probe::kSsePavgbXmm, kAllFeatures & ~(kFeatureSse | kFeatureSse2), 0, kAmdExt, kBmi2},
      {Probe::kSsse3Pshufb, kAllFeatures, kFeatureEcxSse3, kAmdExt, kBmi2},
      {Probe::k3DNowExtPswapd, kAllFeatures, kEcx, kExtFeature3DNow, kLeaf7},
      {Probe::k3DNowPfadd, kAllFeatures, kEcx, 0, kLeaf7},
      {Probe::kEmms, kAllFeatures & ~(kFeatureMmx | kFeatureSse | kFeatureSse2), kFeatureEcxSse3,
       0, kBmi2},
      {Probe::kRdtsc, kAllFeatures & ~kFeatureTsc, kEcx, kAmdExt, kLeaf7},
      {Probe::kAvx2Vpaddb, kAllFeatures, kEcx, kAmdExt, kBmi2},
  };
  for (const Fault& fault : faults) {
    FakePlatform platform;
    platform.faultingProbes = {fault.probe};
    // The record is built by hand and given straight to the probing step. That bypasses the vendor
    // rules, so one processor can hold 3DNow! and AVX2 bits at the same time. It also bypasses the
    // OSXSAVE and XCR0 checks, since AVX2 is probed here with neither AVX nor OSXSAVE set.
    CpuInfo info{};
    info.featureFlags = kAllFeatures;
    info.featureFlagsEcx = kEcx;
    info.extFeatureFlags = kAmdExt;
    info.leaf7FeatureFlags = kLeaf7;
    ProbeInstructionSets(&info, platform);
    // A failure prints the probe's enumerator value, which identifies the row.
    SCOPED_TRACE(static_cast<int>(fault.probe));
    EXPECT_EQ(info.featureFlags, fault.flagsLeft);
    EXPECT_EQ(info.featureFlagsEcx, fault.ecxLeft);
    EXPECT_EQ(info.extFeatureFlags, fault.extLeft);
    EXPECT_EQ(info.leaf7FeatureFlags, fault.leaf7Left);
    // A fault before the AVX2 probe clears what it would test, so it never runs.
    const bool avx2Probed = std::find(platform.probesRun.begin(), platform.probesRun.end(),
                                      Probe::kAvx2Vpaddb) != platform.probesRun.end();
    // The AVX2 probe must have run in two cases: it is the one that faults, or its bit outlived
    // the earlier probes.
    EXPECT_EQ(avx2Probed,
              fault.probe == Probe::kAvx2Vpaddb || (fault.leaf7Left & kLeaf7FeatureAvx2) != 0);
  }
}

// On a processor reporting every bit of every word, a fault clears its set,
// every set built on it and the bits beside them (SSE3 with SSE and SSE2, the
// 3DNow! bits with MMX), and nothing else.
TEST(ProbeInstructionSets, AFaultClearsItsSetAndTheSetsBuiltOnIt) {
  // The counterpart of the previous table: each row lists the bits that must disappear, not those
  // that stay.
  struct Cleared {
    Probe probe;
    uint32_t flags;
    uint32_t ecx;
    uint32_t ext;
    uint32_t leaf7;
  };
  constexpr uint32_t kAmdExt = kExtFeature3DNow | kExtFeature3DNowExt;
  constexpr uint32_t kEcxOnSse2 = kFeatureEcxSse3 | kFeatureEcxSsse3;
  const Cleared faults[] = {
      {Probe::kSse2AndPd, kFeatureSse2, kEcxOnSse2, 0, kLeaf7FeatureAvx2},
      {Probe::kSsePavgbXmm, kFeatureSse | kFeatureSse2, kEcxOnSse2, 0, kLeaf7FeatureAvx2},
      {Probe::kSsse3Pshufb, 0, kFeatureEcxSsse3, 0, kLeaf7FeatureAvx2},
      {Probe::k3DNowExtPswapd, 0, 0, kExtFeature3DNowExt, 0},
      {Probe::k3DNowPfadd, 0, 0, kAmdExt, 0},
      {Probe::kEmms, kFeatureMmx | kFeatureSse | kFeatureSse2, kFeatureEcxSsse3, kAmdExt,
       kLeaf7FeatureAvx2},
      {Probe::kRdtsc, kFeatureTsc, 0, 0, 0},
      {Probe::kAvx2Vpaddb, 0, 0, 0, kLeaf7FeatureAvx2},
  };
  for (const Cleared& fault : faults) {
    FakePlatform platform;
    platform.faultingProbes = {fault.probe};
    CpuInfo info{};
    // With all 32 bits set in each word, the complement after probing is exactly the set of
    // cleared bits. A bit cleared by mistake shows up even if it has no name in this test.
    info.featureFlags = info.featureFlagsEcx = info.extFeatureFlags = info.leaf7FeatureFlags =
        ~0u;
    ProbeInstructionSets(&info, platform);
    SCOPED_TRACE(static_cast<int>(fault.probe));
    EXPECT_EQ(~info.featureFlags, fault.flags);
    EXPECT_EQ(~info.featureFlagsEcx, fault.ecx);
    EXPECT_EQ(~info.extFeatureFlags, fault.ext);
    EXPECT_EQ(~info.leaf7FeatureFlags, fault.leaf7);
  }
}

TEST(ProbeInstructionSets, RunsOnlyTheProbesOfReportedExtensions) {
  FakePlatform platform;
  CpuInfo info{};
  info.featureFlags = kFeatureMmx;
  ProbeInstructionSets(&info, platform);
  const std::vector<Probe> onlyEmms{Probe::kEmms};
  EXPECT_EQ(platform.probesRun, onlyEmms);

  // The fake appends to its list, so the first run's entry has to go before the second run is
  // compared.
  platform.probesRun.clear();
  platform.faultingProbes = {Probe::k3DNowExtPswapd};
  info.extFeatureFlags = kExtFeature3DNowExt | kExtFeature3DNow;
  ProbeInstructionSets(&info, platform);
  // The PFADD probe still runs after PSWAPD has faulted, because that fault clears the extended
  // 3DNow! bit alone. The record keeps its MMX bit from the first half of the test.
  const std::vector<Probe> amd{Probe::k3DNowExtPswapd, Probe::k3DNowPfadd, Probe::kEmms};
  EXPECT_EQ(platform.probesRun, amd);
  EXPECT_EQ(info.extFeatureFlags, kExtFeature3DNow);
}

// AVX2 counts only on a system that saves the YMM registers: CPUID reports
// AVX, AVX2 and OSXSAVE, XGETBV runs and XCR0 holds the SSE and AVX state, and
// then a 256-bit instruction executes.
TEST(DetectCpu, Avx2NeedsTheSystemToSaveYmmState) {
  constexpr uint32_t kAvxAndXsave = kFeatureEcxAvx | kFeatureEcxOsxsave;
  constexpr uint32_t kBmi2 = 1u << 8;
  // Each row after the first breaks one link of the chain and must lose AVX2 for that reason
  // alone.
  struct Case {
    const char* what;
    uint32_t highestBasicLeaf;
    uint32_t ecx;
    bool xgetbvFaults;
    uint64_t xcr0;
    // kRdtsc stands for "no fault that matters": it costs the TSC bit and nothing AVX2 depends on.
    Probe faultingProbe;
    bool avx2;
  };
  // Bit 0 is the x87 state; the two cases about unsaved state each leave out one of the other
  // bits.
  const uint64_t saved = 1 | kXcr0SseState | kXcr0AvxState;
  const Case cases[] = {
      {"supported", 7, kAvxAndXsave, false, saved, Probe::kRdtsc, true},
      {"no leaf 7", 6, kAvxAndXsave, false, saved, Probe::kRdtsc, false},
      {"XSAVE not enabled", 7, kFeatureEcxAvx, false, saved, Probe::kRdtsc, false},
      {"no AVX", 7, kFeatureEcxOsxsave, false, saved, Probe::kRdtsc, false},
      {"XGETBV faults", 7, kAvxAndXsave, true, saved, Probe::kRdtsc, false},
      {"YMM state not saved", 7, kAvxAndXsave, false, 1 | kXcr0SseState, Probe::kRdtsc, false},
      {"XMM state not saved", 7, kAvxAndXsave, false, 1 | kXcr0AvxState, Probe::kRdtsc, false},
      {"the probe faults", 7, kAvxAndXsave, false, saved, Probe::kAvx2Vpaddb, false},
      {"SSE faults", 7, kAvxAndXsave, false, saved, Probe::kSsePavgbXmm, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform platform;
    // Leaf 7 is filled in for each case, so with a highest basic leaf of 6 the AVX2 bit is missing
    // because detection must not ask for it.
    platform.Vendor("GenuineIntel", c.highestBasicLeaf)
        .Leaf1(0x906EA, 0, c.ecx, kAllFeatures)
        .Leaf7(kLeaf7FeatureAvx2 | kBmi2);
    platform.xgetbvFaults = c.xgetbvFaults;
    platform.xcr0 = c.xcr0;
    platform.faultingProbes = {c.faultingProbe};
    const CpuInfo info = Detect(platform);
    EXPECT_EQ((info.leaf7FeatureFlags & kLeaf7FeatureAvx2) != 0, c.avx2);
    // The converter choice goes through UsableIsa, so the flag word and the instruction set
    // derived from it have to agree.
    EXPECT_EQ((UsableIsa(info) & kIsaAvx2) != 0, c.avx2);
    // The neighbouring bit survives whenever leaf 7 may be read. This proves that AVX2 was cleared
    // on its own and the whole word was not thrown away.
    EXPECT_EQ(info.leaf7FeatureFlags & kBmi2, c.highestBasicLeaf >= 7 ? kBmi2 : 0u);
    if ((c.ecx & kFeatureEcxOsxsave) == 0) {
      EXPECT_EQ(platform.xgetbvCalls, 0) << "XGETBV is undefined without OSXSAVE";
    }
  }
}

// What the factory makes of a processor whose system faults on an extension.
TEST(DetectCpu, TheFactoryFollowsTheProbes) {
  FakePlatform platform;
  platform.Vendor("GenuineIntel").Leaf1(0x6B1, 0, kFeatureEcxSse3, kAllFeatures);
  // An EMMS fault takes MMX and, with it, SSE and SSE2, so the factory must choose the same class
  // as for a processor with no extensions.
  platform.faultingProbes = {Probe::kEmms};
  CpuInfo info = Detect(platform);
  EXPECT_EQ(info.featureFlags & (kFeatureMmx | kFeatureSse | kFeatureSse2), 0u);
  EXPECT_EQ(ChooseConverterClass(kFormatYv12, 0, UsableIsa(info)),
            ChooseConverterClass(kFormatYv12, 0, kIsaNone));

  // Replaces the earlier fault on the same platform. Losing SSE now leaves MMX standing, and the
  // choice must match a processor with MMX alone.
  platform.faultingProbes = {Probe::kSsePavgbXmm};
  info = Detect(platform);
  EXPECT_EQ(info.featureFlags & (kFeatureMmx | kFeatureSse | kFeatureSse2), kFeatureMmx);
  EXPECT_EQ(info.featureFlagsEcx & kFeatureEcxSse3, 0u);
  EXPECT_EQ(ChooseConverterClass(kFormatYv12, 0, UsableIsa(info)),
            ChooseConverterClass(kFormatYv12, 0, kIsaMmx));
}

// Processor names built from brand numbers, when there is no brand string.
TEST(NameProcessor, IntelTableAndOverrides) {
  struct Name {
    uint32_t brandIndex;
    uint32_t signature;
    const char* expected;
  };
  // Pairs that share an index show where the signature overrides the table: index 3 is a Celeron
  // at 0x6B1 but a Pentium III Xeon at 0x6B3, and index 11 changes its name between 0xF12 and
  // 0xF13. Indices 5, 13, 16 and 24 have no entry and get the generic new-processor name.
  const Name names[] = {
      {0, 0, "Unknown Intel processor"},
      {1, 0x686, "Intel(R) Celeron(R) Processor"},
      {3, 0x6B1, "Intel(R) Celeron(R) Processor"},
      {3, 0x6B3, "Intel(R) Pentium(R) III Xeon Processor"},
      {8, 0xF13, "Intel(R) Genuine Processor"},
      {8, 0xF12, "Intel(R) Pentium(R) 4 Processor"},
      {11, 0xF12, "Intel(R) Xeon(tm) Processor MP"},
      {11, 0xF13, "Intel(R) Xeon(tm) Processor"},
      {14, 0xF12, "Intel(R) Xeon(tm) Processor"},
      {14, 0xF13, "Mobile Intel(R) Pentium(R) 4 Processor-M"},
      {10, 0x6B1, "Intel(R) Celeron(R) Processor (2nd generation)"},
      {22, 0x695, "Intel(R) Pentium(R) M Processor"},
      {23, 0x6D8, "Mobile Intel(R) Celeron(R) Processor"},
      {5, 0x6B1, "New Intel Processor"},
      {13, 0x6B1, "New Intel Processor"},
      {16, 0x6B1, "New Intel Processor"},
      {24, 0x6B1, "New Intel Processor"},
  };
  // A vendor the library does not know is named from the same table as Intel.
  for (const char* vendor : {"GenuineIntel", "SomeVendorXY"}) {
    for (const Name& name : names) {
      FakePlatform platform;
      // The index alone makes up the EBX word. The highest extended leaf is 0x80000001, so there
      // is no brand string to take precedence over the table.
      platform.Vendor(vendor).Leaf1(name.signature, name.brandIndex, 0, 0).Extended(0x80000001u);
      EXPECT_STREQ(Detect(platform).brandString, name.expected)
          << vendor << " brand index " << name.brandIndex;
    }
  }
}

TEST(NameProcessor, AmdTable) {
  struct Name {
    uint32_t amdBrandId;
    const char* expected;
  };
  // An id is a table index in bits 6-11 and a model number in bits 0-5. 0x10A is (4 << 6) | 10 and
  // 0xFFF is (63 << 6) | 63. Indices without an entry, such as 1, 31 and 63, give the generic
  // name.
  const Name names[] = {
      {0x10A, "AMD Athlon(tm) 64 Processor 3200+"},
      {(12 << 6) | 2, "AMD Opteron(tm) Processor 140"},
      {(0 << 6) | 5, "AMD Engineering Sample 05"},
      {(36 << 6) | 27, "AMD Athlon(tm) 64 FX-51 Processor"},
      {(23 << 6) | 14, "AMD Opteron(tm) Processor 852 EE"},
      {(30 << 6) | 3, "Mobile AMD Athlon(tm) XP-M Processor 2500+"},
      {(34 << 6) | 4, "AMD Sempron(tm) Processor 2800+"},
      {(1 << 6) | 4, "New AMD Processor"},
      {(31 << 6) | 4, "New AMD Processor"},
      {0xFFF, "New AMD Processor"},
  };
  for (const Name& name : names) {
    FakePlatform platform;
    // The id is passed in EBX of leaf 0x80000001. The brand index in leaf 1 is 0, so it
    // contributes nothing to the name.
    platform.Vendor("AuthenticAMD").Leaf1(0xF48, 0, 0, 0).Extended(0x80000001u, name.amdBrandId);
    EXPECT_STREQ(Detect(platform).brandString, name.expected) << std::hex << name.amdBrandId;
  }
}

TEST(NameProcessor, OtherVendorsWithoutBrandLeavesStayUnnamed) {
  for (const char* vendor : {"CentaurHauls", "CyrixInstead"}) {
    FakePlatform platform;
    // Index 3 would name an Intel processor, so the empty result shows that these vendors do not
    // use that table. The highest extended leaf, 0x80000003, is one short of the last brand leaf,
    // so no brand string is read either.
    platform.Vendor(vendor).Leaf1(0x6A0, 3, 0, 0).Extended(0x80000003u);
    EXPECT_STREQ(Detect(platform).brandString, "") << vendor;
  }
}

TEST(NameProcessor, AProcessorWithoutLeafOneIsAnUnknownIntel) {
  FakePlatform platform;
  // With a highest basic leaf of 0 the leaf 1 answers must be ignored. Brand index 8 therefore
  // counts as 0, which names an unknown Intel processor.
  platform.Vendor("GenuineIntel", 0).Leaf1(0x6B1, 8, 0, kAllFeatures);
  const CpuInfo info = Detect(platform);
  EXPECT_EQ(info.featureFlags, 0u);
  EXPECT_STREQ(info.brandString, "Unknown Intel processor");
}

// The fault guard, with instructions that really fault.
void ExecuteUndefinedInstruction(void*) { asm volatile("ud2"); }
// A guarded function that ends normally. The context must point to a bool, which proves that the
// function was really called.
void SetFlag(void* flag) { *static_cast<bool*>(flag) = true; }

// Repeats the pair of calls because a guard that failed to recover fully from one fault would show
// it on the next round, in either the faulting or the normal call.
TEST(FaultGuard, CatchesARealFaultAndGoesOn) {
  for (int round = 0; round < 3; ++round) {
    EXPECT_FALSE(RunCatchingFaults(&ExecuteUndefinedInstruction, nullptr));
    bool ran = false;
    EXPECT_TRUE(RunCatchingFaults(&SetFlag, &ran));
    EXPECT_TRUE(ran);
  }
}

// A platform whose EMMS probe really executes an undefined instruction.
class FaultingEmmsPlatform : public FakePlatform {
 public:
  // Replaces the base version and so has to record the probe itself. Probes other than EMMS run on
  // the real processor, which means the RDTSC result in the test below comes from a real
  // instruction.
  bool RunProbe(Probe probe) override {
    probesRun.push_back(probe);
    if (probe == Probe::kEmms) return RunCatchingFaults(&ExecuteUndefinedInstruction, nullptr);
    return NativeCpuPlatform().RunProbe(probe);
  }
};

TEST(FaultGuard, AProbeThatReallyFaultsCostsOnlyItsBits) {
  FaultingEmmsPlatform platform;
  platform.Vendor("GenuineIntel").Leaf1(0x6B1, 0, 0, kFeatureMmx | kFeatureTsc);
  const CpuInfo info = Detect(platform);
  // MMX is gone after the caught fault, and TSC is still there because detection went on to the
  // RDTSC probe.
  EXPECT_EQ(info.featureFlags, kFeatureTsc);
  const std::vector<Probe> expected{Probe::kEmms, Probe::kRdtsc};
  EXPECT_EQ(platform.probesRun, expected);
}

#if !defined(_WIN32)
// Atomic because the signal handler sets it on the faulting thread while the test thread reads it.
std::atomic<bool> foreignFaultSeen{false};
// One recovery point per thread. A thread must point this at a live sigjmp_buf before it faults,
// since the handler jumps through it without checking.
thread_local sigjmp_buf* foreignRecovery = nullptr;

// Has to jump away: returning from the handler would execute the same undefined instruction again
// and fault without end.
void OnForeignFault(int) {
  foreignFaultSeen = true;
  siglongjmp(*foreignRecovery, 1);
}

// Keeps the guard active on one thread until the other thread has faulted. Both flags are read and
// written under the mutex.
struct Rendezvous {
  std::mutex mutex;
  std::condition_variable changed;
  bool guardActive = false;
  bool otherThreadDone = false;
};

// Runs inside the guarded call. It announces that the guard is in place and then blocks, so the
// library's handlers stay installed while the other thread faults. The wait releases the mutex,
// which lets that thread report back.
void WaitForOtherThread(void* context) {
  Rendezvous* rendezvous = static_cast<Rendezvous*>(context);
  std::unique_lock<std::mutex> lock(rendezvous->mutex);
  rendezvous->guardActive = true;
  rendezvous->changed.notify_all();
  rendezvous->changed.wait(lock, [&] { return rendezvous->otherThreadDone; });
}

TEST(FaultGuard, FaultsOnOtherThreadsGoToTheHandlerInstalledBefore) {
  struct sigaction testAction, before, after;
  memset(&testAction, 0, sizeof testAction);
  testAction.sa_handler = &OnForeignFault;
  sigemptyset(&testAction.sa_mask);
  // Installed before the guarded call, so this is the handler the guard finds and must pass
  // foreign faults on to.
  ASSERT_EQ(sigaction(SIGILL, &testAction, &before), 0);

  Rendezvous rendezvous;
  std::thread other([&] {
    {
      // Scoped so that the mutex is released before the deliberate fault.
      std::unique_lock<std::mutex> lock(rendezvous.mutex);
      rendezvous.changed.wait(lock, [&] { return rendezvous.guardActive; });
    }
    sigjmp_buf recovery;
    foreignRecovery = &recovery;
    // sigsetjmp returns 0 the first time and the thread faults. The handler's jump makes it return
    // 1, and execution continues below. The second argument saves the signal mask, so SIGILL is
    // not left blocked after the jump.
    if (sigsetjmp(recovery, 1) == 0) asm volatile("ud2");
    std::lock_guard<std::mutex> lock(rendezvous.mutex);
    rendezvous.otherThreadDone = true;
    rendezvous.changed.notify_all();
  });
  // True because the guarded function itself did not fault; a fault on another thread must not be
  // charged to it.
  EXPECT_TRUE(RunCatchingFaults(&WaitForOtherThread, &rendezvous));
  other.join();
  EXPECT_TRUE(foreignFaultSeen);

  // Puts the original action back and in the same call fetches the one that was in place, which
  // should be the test's own handler again.
  ASSERT_EQ(sigaction(SIGILL, &before, &after), 0);
  EXPECT_EQ(after.sa_handler, &OnForeignFault) << "the guard restores the previous handler";
}

// Passing no new action makes sigaction a pure read. Run under the guard, it captures the
// library's handler.
void SaveIllegalInstructionAction(void* saved) {
  sigaction(SIGILL, nullptr, static_cast<struct sigaction*>(saved));
}

// A host that saved the handler in place during a guarded call and puts it
// back later has put back the library's: faults must still reach the handler
// the library found first, also after further guarded calls.
TEST(FaultGuard, AHostThatPutsBackTheLibrarysHandlerStillReachesItsOwn) {
  // The order matters: the test's handler goes in first, the library's is captured during a
  // guarded call, and that captured action is then installed outside any guard.
  struct sigaction testAction, before;
  memset(&testAction, 0, sizeof testAction);
  testAction.sa_handler = &OnForeignFault;
  sigemptyset(&testAction.sa_mask);
  ASSERT_EQ(sigaction(SIGILL, &testAction, &before), 0);

  struct sigaction saved;
  EXPECT_TRUE(RunCatchingFaults(&SaveIllegalInstructionAction, &saved));
  ASSERT_EQ(sigaction(SIGILL, &saved, nullptr), 0);
  // The second round repeats the check after another guarded call has found the library's own
  // handler already in place. Passing faults on to "the previous handler" must not then lead back
  // to itself.
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(RunCatchingFaults(&ExecuteUndefinedInstruction, nullptr));
    // Cleared each round so that a fault seen earlier cannot satisfy the check.
    foreignFaultSeen = false;
    sigjmp_buf recovery;
    foreignRecovery = &recovery;
    // Not guarded: the fault enters the library's handler, which must hand it to OnForeignFault
    // for the jump back to happen.
    if (sigsetjmp(recovery, 1) == 0) asm volatile("ud2");
    EXPECT_TRUE(foreignFaultSeen) << "round " << round;
  }
  sigaction(SIGILL, &before, nullptr);
}

// These two do nothing; the tests install them and compare their addresses. Two distinct handlers
// are needed to tell one trial's from the previous one's.
void OnHostFault(int) {}
void OnOtherHostFault(int) {}

// A host thread installs its own handler while other threads run guarded
// calls one after the other: when the guarded call that was in place ends, the
// host's handler must still be there, not the one the guard found when it
// started.
TEST(FaultGuard, AHandlerTheHostInstallsMeanwhileStays) {
  struct sigaction original;
  ASSERT_EQ(sigaction(SIGSEGV, nullptr, &original), 0);
  constexpr int kWorkers = 4;
  // The outcome depends on how the threads interleave, so the trial is repeated to give a lost
  // handler many chances to appear.
  constexpr int kTrials = 200;
  int lost = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    std::atomic<bool> stop{false};
    // Each worker counts its finished calls in its own slot, and the test thread reads them to
    // know when a call has ended.
    std::array<std::atomic<long>, kWorkers> guardedCalls{};
    std::vector<std::thread> workers;
    for (int worker = 0; worker < kWorkers; ++worker) {
      // The worker number is captured by value because the loop variable changes while the threads
      // run.
      workers.emplace_back([&, worker] {
        bool ran = false;
        while (!stop) {
          RunCatchingFaults(&SetFlag, &ran);
          ++guardedCalls[worker];
        }
      });
    }
    while (guardedCalls[0] == 0) std::this_thread::yield();

    struct sigaction host;
    memset(&host, 0, sizeof host);
    // Alternates between trials: even ones use OnOtherHostFault, odd ones OnHostFault. A handler
    // left over from the previous trial therefore cannot pass for the current one.
    host.sa_handler = trial % 2 ? &OnHostFault : &OnOtherHostFault;
    sigemptyset(&host.sa_mask);
    sigaction(SIGSEGV, &host, nullptr);
    // Once every worker has finished one more call, the call that was running
    // when the host installed its handler has ended.
    std::array<long, kWorkers> seen;
    // Takes a snapshot after the host's handler is installed. A worker seen at 5 has to reach 6
    // before the test goes on.
    for (int worker = 0; worker < kWorkers; ++worker) seen[worker] = guardedCalls[worker];
    for (int worker = 0; worker < kWorkers; ++worker) {
      while (guardedCalls[worker] <= seen[worker]) std::this_thread::yield();
    }
    stop = true;
    for (std::thread& worker : workers) worker.join();

    struct sigaction now;
    sigaction(SIGSEGV, nullptr, &now);
    // SA_SIGINFO marks the library's handler, since the host's is installed without it. The flag
    // is tested first because sa_handler is meaningful only when it is clear.
    if ((now.sa_flags & SA_SIGINFO) || now.sa_handler != host.sa_handler) ++lost;
  }
  sigaction(SIGSEGV, &original, nullptr);
  EXPECT_EQ(lost, 0) << "the host's handler was undone in " << lost << " of " << kTrials
                     << " trials";
}

struct FaultActions {
  struct sigaction segv;
  struct sigaction bus;
};

// Used both under the guard and outside it, so the same reading shows the library's actions in one
// case and the host's in the other.
void ReadFaultActions(void* context) {
  FaultActions* actions = static_cast<FaultActions*>(context);
  sigaction(SIGSEGV, nullptr, &actions->segv);
  sigaction(SIGBUS, nullptr, &actions->bus);
}

// A fault on another thread reaches the host's handler through the library's,
// so the library's runs the way the host asked for its own: on the alternate
// stack (the only place a thread that overflowed its stack can be handled),
// with the host's signals blocked.
TEST(FaultGuard, ItsHandlersRunTheWayTheHostAskedForItsOwn) {
  struct sigaction originalSegv, originalBus;
  ASSERT_EQ(sigaction(SIGSEGV, nullptr, &originalSegv), 0);
  ASSERT_EQ(sigaction(SIGBUS, nullptr, &originalBus), 0);
  struct sigaction host;
  memset(&host, 0, sizeof host);
  host.sa_handler = &OnHostFault;
  // Neither flag is a default, and SIGUSR1 joins the mask below, so finding them on the library's
  // handler means they were taken over from the host.
  host.sa_flags = SA_ONSTACK | SA_NODEFER;
  sigemptyset(&host.sa_mask);
  sigaddset(&host.sa_mask, SIGUSR1);
  ASSERT_EQ(sigaction(SIGSEGV, &host, nullptr), 0);
  // SIGBUS gets the same handler with no flags and an empty mask. If the guard applied one
  // signal's settings to both, the SIGBUS checks would reveal it.
  struct sigaction plain = host;
  plain.sa_flags = 0;
  sigemptyset(&plain.sa_mask);
  ASSERT_EQ(sigaction(SIGBUS, &plain, nullptr), 0);

  FaultActions during;
  EXPECT_TRUE(RunCatchingFaults(&ReadFaultActions, &during));
  EXPECT_TRUE(during.segv.sa_flags & SA_SIGINFO) << "the library's handler is in place";
  EXPECT_TRUE(during.segv.sa_flags & SA_ONSTACK);
  EXPECT_TRUE(during.segv.sa_flags & SA_NODEFER);
  EXPECT_TRUE(sigismember(&during.segv.sa_mask, SIGUSR1));
  EXPECT_FALSE(during.bus.sa_flags & SA_ONSTACK) << "each signal keeps its own host's flags";
  EXPECT_FALSE(sigismember(&during.bus.sa_mask, SIGUSR1));

  FaultActions after;
  ReadFaultActions(&after);
  // Once the guard has ended, the host's handler must be back together with its original flags,
  // and SA_SIGINFO must be gone again.
  EXPECT_EQ(after.segv.sa_handler, &OnHostFault);
  EXPECT_EQ(after.segv.sa_flags & (SA_SIGINFO | SA_ONSTACK | SA_NODEFER), SA_ONSTACK | SA_NODEFER);
  EXPECT_EQ(after.bus.sa_handler, &OnHostFault);
  sigaction(SIGSEGV, &originalSegv, nullptr);
  sigaction(SIGBUS, &originalBus, nullptr);
}
#endif

// Detection runs once per process: later creates, through either interface,
// and queries of the C interface use the stored record and never touch the
// fault handlers again, whichever thread calls.
TEST(DetectCpu, RunsOncePerProcess) {
  CpuInfo stored;
  // Asked for without a platform, detection delivers the stored record. Doing this first means
  // that any handlers it needs are installed before the count is taken.
  DetectCpu(&stored);
  const int installations = FaultHandlerInstallations();
  std::vector<std::thread> callers;
  // Four threads make 50 rounds each, so a create or query that detected again would raise the
  // count, even if it did so just once.
  for (int thread = 0; thread < 4; ++thread) {
    callers.emplace_back([] {
      for (int round = 0; round < 50; ++round) {
        CIdsp* converter = nullptr;
        CIdsp::CreateInstance(kFormatYv12, 0, &converter);
        delete converter;
        idsp_converter* handle = nullptr;
        idsp_create(kFormatYv12, 0, IDSP_ISA_AUTO, &handle);
        idsp_destroy(handle);
        idsp_cpu_info info;
        idsp_get_cpu_info(&info);
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(FaultHandlerInstallations(), installations) << "a later call detected again";

  // The stored record is what detecting now finds. Bits 24-31 of leaf 1 EBX
  // are the number of the core that ran CPUID, which may differ between runs.
  CpuInfo fresh;
  // Naming the platform forces a new detection. It comes after the count was checked because its
  // probes may install the fault handlers again.
  DetectCpu(&fresh, NativeCpuPlatform());
  EXPECT_EQ(stored.vendor, fresh.vendor);
  EXPECT_STREQ(stored.vendorString, fresh.vendorString);
  EXPECT_STREQ(stored.brandString, fresh.brandString);
  EXPECT_EQ(stored.signature, fresh.signature);
  EXPECT_EQ(stored.featureFlags, fresh.featureFlags);
  EXPECT_EQ(stored.featureFlagsEcx, fresh.featureFlagsEcx);
  EXPECT_EQ(stored.miscInfo & 0x00FFFFFFu, fresh.miscInfo & 0x00FFFFFFu);
  EXPECT_EQ(stored.extFeatureFlags, fresh.extFeatureFlags);
  EXPECT_EQ(stored.amdBrandId, fresh.amdBrandId);
  EXPECT_EQ(stored.leaf7FeatureFlags, fresh.leaf7FeatureFlags);
}

// The real processor, compared with what the operating system reports.
#if defined(_WIN32)
std::string RegistryString(const char* name) {
  // Zeroed so that a failed registry read gives an empty string, which then fails the comparison
  // instead of reading stray bytes.
  char value[256] = {};
  DWORD size = sizeof value;
  RegGetValueA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", name,
               RRF_RT_REG_SZ, nullptr, value, &size);
  return value;
}

TEST(DetectCpu, AgreesWithTheOperatingSystem) {
  CpuInfo info;
  DetectCpu(&info);
  EXPECT_EQ(std::string(info.vendorString), RegistryString("VendorIdentifier"));
  EXPECT_EQ((info.featureFlags & kFeatureMmx) != 0,
            IsProcessorFeaturePresent(PF_MMX_INSTRUCTIONS_AVAILABLE) != 0);
  EXPECT_EQ((info.featureFlags & kFeatureSse) != 0,
            IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE) != 0);
  EXPECT_EQ((info.featureFlags & kFeatureSse2) != 0,
            IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0);
  // Older systems do not know the AVX2 query and answer no whatever the
  // processor, so only a yes is telling.
  if (IsProcessorFeaturePresent(PF_AVX2_INSTRUCTIONS_AVAILABLE)) {
    EXPECT_NE(info.leaf7FeatureFlags & kLeaf7FeatureAvx2, 0u);
  }
}
#else
// Reads up to the first blank line, which ends the first processor's block. Returns an empty map
// if the file cannot be opened.
std::map<std::string, std::string> FirstProcessorOfProcCpuinfo() {
  std::map<std::string, std::string> fields;
  std::ifstream file("/proc/cpuinfo");
  std::string line;
  while (std::getline(file, line) && !line.empty()) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon);
    // Keys are padded with tabs before the colon, so they are trimmed to make lookups such as
    // "model" work.
    key.erase(key.find_last_not_of(" \t") + 1);
    // The value starts after the colon and one space. A line that ends at its colon has no such
    // position, and substr would throw past the end, so it is stored as an empty string.
    fields[key] = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
  }
  return fields;
}

// Compares whole words, because a plain substring search for "sse" would also succeed on "sse2" or
// "ssse3".
bool HasFlag(const std::string& flags, const std::string& flag) {
  std::istringstream words(flags);
  std::string word;
  while (words >> word) {
    if (word == flag) return true;
  }
  return false;
}

TEST(DetectCpu, AgreesWithProcCpuinfo) {
  const auto fields = FirstProcessorOfProcCpuinfo();
  ASSERT_TRUE(fields.count("vendor_id")) << "/proc/cpuinfo is not readable";
  CpuInfo info;
  DetectCpu(&info);
  EXPECT_EQ(std::string(info.vendorString), fields.at("vendor_id"));

  // The extended family in bits 20-27 is added only when the base family is 15. Signature 0x906EA
  // has base family 6 and stays 6.
  const uint32_t baseFamily = (info.signature >> 8) & 0xF;
  const uint32_t family = baseFamily + (baseFamily == 0xF ? (info.signature >> 20) & 0xFF : 0);
  // The extended model in bits 16-19 supplies the high four bits for families 6 and 15. For
  // 0x906EA that is (9 << 4) | 0xE = 158, with stepping 10. The values are compared as decimal
  // text, the way the system prints them.
  const uint32_t model = ((info.signature >> 4) & 0xF) |
                         (baseFamily == 6 || baseFamily == 0xF ? ((info.signature >> 16) & 0xF) << 4
                                                                : 0);
  EXPECT_EQ(std::to_string(family), fields.at("cpu family"));
  EXPECT_EQ(std::to_string(model), fields.at("model"));
  EXPECT_EQ(std::to_string(info.signature & 0xF), fields.at("stepping"));

  const std::string& flags = fields.at("flags");
  EXPECT_EQ((info.featureFlags & kFeatureMmx) != 0, HasFlag(flags, "mmx"));
  EXPECT_EQ((info.featureFlags & kFeatureSse) != 0, HasFlag(flags, "sse"));
  EXPECT_EQ((info.featureFlags & kFeatureSse2) != 0, HasFlag(flags, "sse2"));
  EXPECT_EQ((info.leaf7FeatureFlags & kLeaf7FeatureAvx2) != 0, HasFlag(flags, "avx2"));
}
#endif

}  // namespace
}  // namespace idsp
