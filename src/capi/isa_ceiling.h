// Instruction-set ceilings of the C interface: which processor features a
// converter may use below a given set.
#ifndef IDSP_CAPI_ISA_CEILING_H
#define IDSP_CAPI_ISA_CEILING_H

#include <stdint.h>

#include "cpu/cpu_info.h"

namespace idsp {

// Clears from cpu every feature above the ceiling (an IDSP_ISA_* value).
// Returns false for an unknown ceiling and leaves cpu unchanged.
bool ApplyIsaCeiling(int32_t ceiling, CpuInfo* cpu);

}  // namespace idsp

#endif  // IDSP_CAPI_ISA_CEILING_H
