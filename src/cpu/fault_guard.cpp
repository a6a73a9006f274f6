#include "cpu/fault_guard.h"

#include <atomic>
#include <mutex>

#include "cpu/fault_handlers.h"

namespace idsp {
namespace {

// Held from installation to removal: the handlers and what they replaced are
// shared by the whole process.
std::mutex handlersMutex;
thread_local bool threadHoldsHandlers = false;
std::atomic<int> installations{0};

}  // namespace

FaultHandlerScope::FaultHandlerScope() : installedHere(!threadHoldsHandlers) {
  if (!installedHere) return;
  handlersMutex.lock();
  fault_handlers::Install();
  installations.fetch_add(1, std::memory_order_relaxed);
  threadHoldsHandlers = true;
}

FaultHandlerScope::~FaultHandlerScope() {
  if (!installedHere) return;
  threadHoldsHandlers = false;
  fault_handlers::Remove();
  handlersMutex.unlock();
}

int FaultHandlerInstallations() { return installations.load(std::memory_order_relaxed); }

bool RunCatchingFaults(void (*fn)(void*), void* context) {
  FaultHandlerScope handlers;
  return fault_handlers::RunGuarded(fn, context);
}

}  // namespace idsp
