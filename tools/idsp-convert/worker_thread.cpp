/*
 * Starts a thread that runs a given function and joins it at most once. Elsewhere than on Windows
 * it uses pthreads directly to set the stack size, and joinable_ records whether a join is still
 * due.
 */
#include "worker_thread.h"

#include <limits.h>

#include <system_error>
#include <utility>

namespace idsp_tool {

#if defined(_WIN32)

WorkerThread::WorkerThread(std::function<void()> body, size_t)
    : thread_(std::move(body)) {}

WorkerThread::WorkerThread(WorkerThread&& other) noexcept = default;

void WorkerThread::Join() {
  if (thread_.joinable()) thread_.join();
}

#else

namespace {

void* RunBody(void* body) {
  (*static_cast<std::function<void()>*>(body))();
  return nullptr;
}

// pthread_attr_setstacksize refuses sizes below the minimum or, on some
// systems, sizes that are not a whole number of pages.
size_t UsableStackSize(size_t stackBytes) {
  const size_t page = 4096;
  const size_t minimum = PTHREAD_STACK_MIN > 0 ? static_cast<size_t>(PTHREAD_STACK_MIN) : page;
  // Rounds up to whole pages: 100000 bytes become 25 pages, 102400 bytes.
  const size_t rounded = (stackBytes + page - 1) / page * page;
  return rounded < minimum ? minimum : rounded;
}

}  // namespace

// The body lives on the heap because the new thread keeps a plain pointer to it, which must stay
// valid when the WorkerThread object moves.
WorkerThread::WorkerThread(std::function<void()> body, size_t stackBytes)
    : body_(std::make_unique<std::function<void()>>(std::move(body))) {
  pthread_attr_t attributes;
  int status = pthread_attr_init(&attributes);
  if (status == 0) {
    status = pthread_attr_setstacksize(&attributes, UsableStackSize(stackBytes));
    if (status == 0) status = pthread_create(&handle_, &attributes, RunBody, body_.get());
    pthread_attr_destroy(&attributes);
  }
  // The pthread calls return their error code, which goes into the exception as it is.
  if (status != 0) throw std::system_error(status, std::generic_category());
  joinable_ = true;
}

WorkerThread::WorkerThread(WorkerThread&& other) noexcept
    : body_(std::move(other.body_)), handle_(other.handle_), joinable_(other.joinable_) {
  // Only the new owner may join the handle now.
  other.joinable_ = false;
}

void WorkerThread::Join() {
  if (!joinable_) return;
  pthread_join(handle_, nullptr);
  joinable_ = false;
}

#endif

}  // namespace idsp_tool
