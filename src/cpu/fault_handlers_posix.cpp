// Fault handlers for POSIX systems: a handler for each fault signal, installed
// for the duration of a fault guard scope. A fault on the guarded thread jumps
// back out of the guarded call; a fault on any other thread goes to the
// handler that was installed before, as if the library's were not there.
#include <setjmp.h>
#include <signal.h>
#include <string.h>

#include "cpu/fault_handlers.h"

namespace idsp {
namespace fault_handlers {
namespace {

constexpr int kFaultSignals[] = {SIGILL, SIGSEGV, SIGBUS, SIGFPE};
constexpr int kSignalCount = sizeof kFaultSignals / sizeof kFaultSignals[0];

// How the host asked its handlers to run: on the alternate signal stack (a
// thread that overflowed its stack can be handled only there), and without
// blocking the signal itself. The library's handlers run the same way, since a
// fault on another thread reaches the host's handler through them.
constexpr int kHostDeliveryFlags = SA_ONSTACK | SA_NODEFER;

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

bool IsLibraryHandler(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == &OnFault;
}

}  // namespace

void Install() {
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction current;
    sigaction(kFaultSignals[i], nullptr, &current);
    // A host that saved the library's handler while it was in place may have
    // put it back since: what it replaced is still the handler to forward to,
    // never the library's own.
    if (IsLibraryHandler(current)) continue;
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = &OnFault;
    action.sa_flags = SA_SIGINFO | (current.sa_flags & kHostDeliveryFlags);
    action.sa_mask = current.sa_mask;
    sigaction(kFaultSignals[i], &action, &previousActions[i]);
  }
}

void Remove() {
  for (int i = 0; i < kSignalCount; ++i) {
    const int signal = kFaultSignals[i];
    struct sigaction current;
    sigaction(signal, nullptr, &current);
    // A handler the host installed while the library's was in place is the
    // host's latest wish: it stays.
    if (!IsLibraryHandler(current)) continue;
    struct sigaction replaced;
    sigaction(signal, &previousActions[i], &replaced);
    // The host may have installed one between the look and the swap.
    if (!IsLibraryHandler(replaced)) sigaction(signal, &replaced, nullptr);
  }
}

bool RunGuarded(void (*fn)(void*), void* context) {
  sigjmp_buf recovery;
  guardedCallRecovery = &recovery;
  const bool faulted = sigsetjmp(recovery, 1) != 0;
  if (!faulted) fn(context);
  guardedCallRecovery = nullptr;
  return !faulted;
}

}  // namespace fault_handlers
}  // namespace idsp
