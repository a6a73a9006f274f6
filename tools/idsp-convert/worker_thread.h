// A thread with a stack of a given size: std::thread takes the platform's
// default (8 MB on Linux), which many threads multiply into gigabytes of
// address space that they never use.
#ifndef IDSP_TOOLS_WORKER_THREAD_H
#define IDSP_TOOLS_WORKER_THREAD_H

#include <stddef.h>

#include <functional>
#include <memory>

#if defined(_WIN32)
#include <thread>
#else
#include <pthread.h>
#endif

namespace idsp_tool {

class WorkerThread {
 public:
  // Runs body on a new thread whose stack holds stackBytes (rounded up to
  // what the system needs). Throws std::system_error when it cannot start.
  WorkerThread(std::function<void()> body, size_t stackBytes);
  WorkerThread(WorkerThread&& other) noexcept;
  WorkerThread& operator=(WorkerThread&&) = delete;
  // A thread must be joined before it is destroyed.
  ~WorkerThread() = default;

  void Join();

 private:
#if defined(_WIN32)
  // MinGW's threads reserve the executable's stack size (2 MB), small enough.
  std::thread thread_;
#else
  std::unique_ptr<std::function<void()>> body_;
  pthread_t handle_{};
  bool joinable_ = false;
#endif
};

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_WORKER_THREAD_H
