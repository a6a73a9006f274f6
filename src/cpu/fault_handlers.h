// What the fault guard needs of the operating system, one implementation per
// kind of system (fault_handlers_posix.cpp, fault_handlers_win32.cpp). The
// guard (fault_guard.cpp) serializes the calls.
#ifndef IDSP_CPU_FAULT_HANDLERS_H
#define IDSP_CPU_FAULT_HANDLERS_H

namespace idsp {
namespace fault_handlers {

// Installs the library's handlers for the faults a guarded call may raise.
void Install();

// Removes them again, leaving in place any handler the host installed
// meanwhile.
void Remove();

// With the handlers installed: calls fn(context) and returns false when it
// faulted, true when it ran to its end.
bool RunGuarded(void (*fn)(void*), void* context);

}  // namespace fault_handlers
}  // namespace idsp

#endif  // IDSP_CPU_FAULT_HANDLERS_H
