// Compiled with the MMX, SSE, SSE2 and 3DNow! flags (the AVX2 probe is inline
// assembly and needs none): nothing here runs unless the processor reported the
// extension, and then only under a fault guard. The choice of a probe is
// baseline code (cpu_native.cpp), since it runs before anything is known.
#include "cpu/cpu_probes.h"

#include <stdint.h>

namespace idsp {
namespace probes {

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
void RunPshufbXmm(void*) { asm volatile("pshufb %%xmm0, %%xmm0" ::: "xmm0"); }
void RunVpaddbYmm(void*) {
  asm volatile("vpaddb %%ymm0, %%ymm0, %%ymm0\n\tvzeroupper" ::: "xmm0");
}

}  // namespace probes
}  // namespace idsp
