// The instructions the execution probes run, one function each.
#ifndef IDSP_CPU_CPU_PROBES_H
#define IDSP_CPU_CPU_PROBES_H

namespace idsp {
namespace probes {

// Each executes its instruction and nothing else. Built with the flags of the
// instruction sets they test: call one only through RunCatchingFaults, and only
// when the processor reports the extension.
void RunAndpd(void*);
void RunPavgbXmm(void*);
void RunPswapd(void*);
void RunPfadd(void*);
void RunEmms(void*);
void RunRdtsc(void*);
void RunVpaddbYmm(void*);
void RunPshufbXmm(void*);

}  // namespace probes
}  // namespace idsp

#endif  // IDSP_CPU_CPU_PROBES_H
