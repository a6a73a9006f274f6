// The instructions the execution probes run, one function each.
#ifndef IDSP_CPU_CPU_PROBES_H
#define IDSP_CPU_CPU_PROBES_H

#include "cpu/cpu_info.h"

namespace idsp {

using ProbeFunction = void (*)(void*);

// The function that executes probe's instruction (built with the flags of the
// instruction sets it tests; call it only through RunCatchingFaults).
ProbeFunction ProbeInstruction(Probe probe);

}  // namespace idsp

#endif  // IDSP_CPU_CPU_PROBES_H
