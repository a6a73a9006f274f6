// The real processor behind detection: the EFLAGS ID test, CPUID, XGETBV and
// the probes, each executed under the fault guard, and the record of it that
// the process keeps.
#include <cpuid.h>
#include <stdint.h>

#include <mutex>

#include "cpu/cpu_info.h"
#include "cpu/cpu_probes.h"
#include "cpu/fault_guard.h"

namespace idsp {
namespace {

constexpr uintptr_t kEflagsId = 1u << 21;

// Flips the ID bit of EFLAGS, reads it back and restores the original flags.
bool IdFlagToggles() {
  uintptr_t original, toggled;
#if defined(__x86_64__)
  asm volatile(
      "pushfq\n\t"
      "popq %0\n\t"
      "movq %0, %1\n\t"
      "xorq %2, %1\n\t"
      "pushq %1\n\t"
      "popfq\n\t"
      "pushfq\n\t"
      "popq %1\n\t"
      "pushq %0\n\t"
      "popfq"
      : "=&r"(original), "=&r"(toggled)
      : "r"(kEflagsId)
      : "cc");
#elif defined(__i386__)
  asm volatile(
      "pushfl\n\t"
      "popl %0\n\t"
      "movl %0, %1\n\t"
      "xorl %2, %1\n\t"
      "pushl %1\n\t"
      "popfl\n\t"
      "pushfl\n\t"
      "popl %1\n\t"
      "pushl %0\n\t"
      "popfl"
      : "=&r"(original), "=&r"(toggled)
      : "r"(kEflagsId)
      : "cc");
#else
#error "idsp needs an x86 processor"
#endif
  return ((original ^ toggled) & kEflagsId) != 0;
}

struct CpuidRequest {
  uint32_t leaf;
  uint32_t* regs;
};

void RunCpuid(void* context) {
  CpuidRequest* request = static_cast<CpuidRequest*>(context);
  uint32_t a, b, c, d;
  __cpuid_count(request->leaf, 0, a, b, c, d);
  request->regs[0] = a;
  request->regs[1] = b;
  request->regs[2] = c;
  request->regs[3] = d;
}

using ProbeFunction = void (*)(void*);

// The function that executes probe's instruction.
ProbeFunction ProbeInstruction(Probe probe) {
  switch (probe) {
    case Probe::kSse2AndPd: return &probes::RunAndpd;
    case Probe::kSsePavgbXmm: return &probes::RunPavgbXmm;
    case Probe::k3DNowExtPswapd: return &probes::RunPswapd;
    case Probe::k3DNowPfadd: return &probes::RunPfadd;
    case Probe::kEmms: return &probes::RunEmms;
    case Probe::kRdtsc: return &probes::RunRdtsc;
    case Probe::kAvx2Vpaddb: return &probes::RunVpaddbYmm;
    case Probe::kSsse3Pshufb: return &probes::RunPshufbXmm;
  }
  return &probes::RunEmms;
}

struct Xcr0Request {
  uint64_t value;
};

void RunXgetbv(void* context) {
  uint32_t low, high;
  asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  static_cast<Xcr0Request*>(context)->value = (static_cast<uint64_t>(high) << 32) | low;
}

class NativePlatform final : public CpuPlatform {
 public:
  bool CanToggleIdFlag() override { return IdFlagToggles(); }

  bool Cpuid(uint32_t leaf, uint32_t regs[4]) override {
    CpuidRequest request{leaf, regs};
    return RunCatchingFaults(&RunCpuid, &request);
  }

  bool RunProbe(Probe probe) override {
    return RunCatchingFaults(ProbeInstruction(probe), nullptr);
  }

  bool ReadXcr0(uint64_t* value) override {
    Xcr0Request request{0};
    if (!RunCatchingFaults(&RunXgetbv, &request)) return false;
    *value = request.value;
    return true;
  }
};

}  // namespace

CpuPlatform& NativeCpuPlatform() {
  static NativePlatform platform;
  return platform;
}

// The processor does not change while the process runs, and every detection
// touches the process-wide fault handlers, which a host may be changing at the
// same moment. So detection runs once, on first use, with one installation of
// the handlers for all its queries and probes; callers that come meanwhile wait
// for it, and every later caller gets a copy of the stored record.
CpuInfo* DetectCpu(CpuInfo* info) {
  static std::once_flag detectedOnce;
  static CpuInfo detected;
  std::call_once(detectedOnce, [] {
    FaultHandlerScope handlers;
    DetectCpu(&detected, NativeCpuPlatform());
  });
  *info = detected;
  return info;
}

}  // namespace idsp
