// Fault handlers for Windows: a vectored exception handler, registered for the
// duration of a fault guard scope, takes exceptions raised on the guarded
// thread and lets that thread resume in a function that jumps back out of the
// call. The exception dispatch itself completes normally. Exceptions on other
// threads are left to the handlers that would have seen them anyway, and the
// registration is the library's own: removing it touches no other handler.
#include <windows.h>

#include "cpu/fault_handlers.h"

namespace idsp {
namespace fault_handlers {
namespace {

void* registeredHandler = nullptr;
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

void Install() { registeredHandler = AddVectoredExceptionHandler(1, &OnException); }

void Remove() {
  RemoveVectoredExceptionHandler(registeredHandler);
  registeredHandler = nullptr;
}

bool RunGuarded(void (*fn)(void*), void* context) {
  void* recovery[5];
  guardedCallRecovery = recovery;
  volatile bool completed = false;
  if (__builtin_setjmp(recovery) == 0) {
    fn(context);
    completed = true;
  }
  guardedCallRecovery = nullptr;
  return completed;
}

}  // namespace fault_handlers
}  // namespace idsp
