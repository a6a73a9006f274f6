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

// Keeps the library's fault handlers installed for as long as it lives, so
// that the guarded calls this thread makes meanwhile (one processor detection)
// share one installation instead of each installing and removing handlers,
// which are process-wide. Guarded calls on other threads wait until it ends.
// A scope opened while this thread already holds one does nothing.
class FaultHandlerScope {
 public:
  FaultHandlerScope();
  ~FaultHandlerScope();
  FaultHandlerScope(const FaultHandlerScope&) = delete;
  FaultHandlerScope& operator=(const FaultHandlerScope&) = delete;

 private:
  bool installedHere;
};

// How many times this process has installed the fault handlers: tests read it
// to see how often the process-wide handlers were touched.
int FaultHandlerInstallations();

}  // namespace idsp

#endif  // IDSP_CPU_FAULT_GUARD_H
