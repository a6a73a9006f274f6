// Fault guard for POSIX systems: handlers for the fault signals are installed
// only while a guarded call runs, and a fault on the guarded thread jumps back
// out of the call. Faults on any other thread go to the handlers that were
// installed before.
#include <setjmp.h>
#include <signal.h>
#include <string.h>

#include <mutex>

#include "cpu/fault_guard.h"

namespace idsp {
namespace {

constexpr int kFaultSignals[] = {SIGILL, SIGSEGV, SIGBUS, SIGFPE};
constexpr int kSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];

std::mutex guardMutex;
struct sigaction previousActions[kSignalCount];
thread_local sigjmp_buf* guardedCallRecovery = nullptr;

void ForwardToPreviousHandler(int signal, siginfo_t* info, void* machineContext) {
  for (int i = 0; i < kSignalCount; ++i) {
    if (kFaultSignals[i] != signal) continue;
    const struct sigaction& previous = previousActions[i];
    if (previous.sa_flags & SA_SIGINFO) {
      previous.sa_sigaction(signal, info, machineContext);
    } else if (previous.sa_handler == SIG_DFL) {
      // Returning re-executes the faulting instruction under the default action.
      struct sigaction fallback;
      memset(&fallback, 0, sizeof fallback);
      fallback.sa_handler = SIG_DFL;
      sigaction(signal, &fallback, nullptr);
    } else if (previous.sa_handler != SIG_IGN) {
      previous.sa_handler(signal);
    }
    return;
  }
}

void OnFault(int signal, siginfo_t* info, void* machineContext) {
  sigjmp_buf* recovery = guardedCallRecovery;
  if (recovery != nullptr) siglongjmp(*recovery, 1);
  ForwardToPreviousHandler(signal, info, machineContext);
}

}  // namespace

bool RunCatchingFaults(void (*fn)(void*), void* context) {
  std::lock_guard<std::mutex> lock(guardMutex);

  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_sigaction = &OnFault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) sigaction(kFaultSignals[i], &action, &previousActions[i]);

  sigjmp_buf recovery;
  guardedCallRecovery = &recovery;
  const bool faulted = sigsetjmp(recovery, 1) != 0;
  if (!faulted) fn(context);
  guardedCallRecovery = nullptr;

  for (int i = 0; i < kSignalCount; ++i) sigaction(kFaultSignals[i], &previousActions[i], nullptr);
  return !faulted;
}

}  // namespace idsp
