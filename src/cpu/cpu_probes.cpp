// Compiled with the MMX, SSE, SSE2 and 3DNow! flags (the AVX2 probe is inline
// assembly and needs none): nothing here runs unless
// the processor reported the extension, and then only under a fault guard.
#include "cpu/cpu_probes.h"

#include <stdint.h>

namespace idsp {
namespace {

void RunAndpd(void*) { asm volatile("andpd %%xmm0, %%xmm0" ::: "xmm0"); }
void RunPavgbXmm(void*) { asm volatile("pavgb %%xmm0, %%xmm0" ::: "xmm0"); }
void RunPswapd(void*) { asm volatile("pswapd %%mm0, %%mm0\n\tfemms" ::: "mm0"); }
void RunPfadd(void*) { asm volatile("pfadd %%mm0, %%mm0\n\tfemms" ::: "mm0"); }
void RunEmms(void*) { asm volatile("emms"); }
void RunRdtsc(void*) {
  uint32_t low, high;
  asm volatile("rdtsc" : "=a"(low), "=d"(high));
}
// VZEROUPPER leaves no dirty upper halves behind to slow down later SSE code.
void RunVpaddbYmm(void*) {
  asm volatile("vpaddb %%ymm0, %%ymm0, %%ymm0\n\tvzeroupper" ::: "xmm0");
}

}  // namespace

ProbeFunction ProbeInstruction(Probe probe) {
  switch (probe) {
    case Probe::kSse2AndPd: return &RunAndpd;
    case Probe::kSsePavgbXmm: return &RunPavgbXmm;
    case Probe::k3DNowExtPswapd: return &RunPswapd;
    case Probe::k3DNowPfadd: return &RunPfadd;
    case Probe::kEmms: return &RunEmms;
    case Probe::kRdtsc: return &RunRdtsc;
    case Probe::kAvx2Vpaddb: return &RunVpaddbYmm;
  }
  return &RunEmms;
}

}  // namespace idsp
