// Runs a piece of code that may execute an instruction the processor or the
// operating system does not support, and reports whether it faulted.
#ifndef IDSP_CPU_FAULT_GUARD_H
#define IDSP_CPU_FAULT_GUARD_H

namespace idsp {

// Calls fn(context). Returns true when it ran to its end, false when it raised
// an illegal-instruction, access or arithmetic fault, which is then swallowed.
// Faults on other threads meanwhile go to whatever handler they had before.
// Calls are serialized; fn must not itself call RunCatchingFaults.
bool RunCatchingFaults(void (*fn)(void*), void* context);

}  // namespace idsp

#endif  // IDSP_CPU_FAULT_GUARD_H
