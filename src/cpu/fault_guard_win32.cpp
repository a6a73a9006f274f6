// Fault guard for Windows: a vectored exception handler, registered only while
// a guarded call runs, takes exceptions raised on the guarded thread and lets
// that thread resume in a function that jumps back out of the call. The
// exception dispatch itself completes normally. Exceptions on other threads
// are left to the handlers that would have seen them anyway.
#include <windows.h>

#include <mutex>

#include "cpu/fault_guard.h"

namespace idsp {
namespace {

std::mutex guardMutex;
thread_local void** guardedCallRecovery = nullptr;

__attribute__((noinline, noreturn)) void ResumeAfterFault() {
  __builtin_longjmp(guardedCallRecovery, 1);
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
  if (guardedCallRecovery == nullptr) return EXCEPTION_CONTINUE_SEARCH;
  CONTEXT* context = exception->ContextRecord;
  // Continue on a fresh, aligned slot below the faulting frame, as if called.
#if defined(_WIN64)
  context->Rsp = ((context->Rsp - 256) & ~DWORD64{15}) - 8;
  context->Rip = reinterpret_cast<DWORD64>(&ResumeAfterFault);
#else
  context->Esp = ((context->Esp - 256) & ~DWORD{15}) - 4;
  context->Eip = reinterpret_cast<DWORD>(&ResumeAfterFault);
#endif
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

bool RunCatchingFaults(void (*fn)(void*), void* context) {
  std::lock_guard<std::mutex> lock(guardMutex);
  void* handler = AddVectoredExceptionHandler(1, &OnException);

  void* recovery[5];
  guardedCallRecovery = recovery;
  volatile bool completed = false;
  if (__builtin_setjmp(recovery) == 0) {
    fn(context);
    completed = true;
  }
  guardedCallRecovery = nullptr;

  RemoveVectoredExceptionHandler(handler);
  return completed;
}

}  // namespace idsp
