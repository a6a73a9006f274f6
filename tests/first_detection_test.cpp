// Processor detection as a process meets it the first time. Detection runs
// once per process, so nothing in this program calls the library before the
// trials, and on POSIX systems every trial runs in a forked child of its own.
#include <gtest/gtest.h>
#include <string.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "cpu/fault_guard.h"
#include "idsp/idsp.h"
#include "idsp/idsp_c.h"

namespace {

enum TrialResult {
  kTrialPassed,
  kHostHandlerLost,
  kDetectedMoreThanOnce,
  kThreadsSawDifferentProcessors,
  kTrialResultCount,
};

constexpr int kCreatingThreads = 4;

#if !defined(_WIN32)
void OnHostSegv(int) {}

// Installs the host's own SIGSEGV handler; true when it is still in place.
struct HostHandler {
  struct sigaction action;

  void Install() {
    memset(&action, 0, sizeof action);
    action.sa_handler = &OnHostSegv;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
  }
  bool StillInPlace() const {
    struct sigaction now;
    sigaction(SIGSEGV, nullptr, &now);
    return !(now.sa_flags & SA_SIGINFO) && now.sa_handler == &OnHostSegv;
  }
};
#endif

void SpinFor(std::chrono::microseconds delay) {
  const auto until = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < until) {
  }
}

// Several threads start creating converters at the same moment, the first of
// them running the one detection, while this thread installs a SIGSEGV handler
// of its own after hostDelay (where the system has such handlers).
TrialResult RunFirstUse(std::chrono::microseconds hostDelay) {
  std::atomic<bool> start{false};
  std::array<idsp_cpu_info, kCreatingThreads> seen{};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kCreatingThreads; ++thread) {
    threads.emplace_back([&, thread] {
      while (!start) {
      }
      for (int round = 0; round < 20; ++round) {
        CIdsp* converter = nullptr;
        CIdsp::CreateInstance(idsp::kFormatYv12, 2, &converter);
        delete converter;
        idsp_converter* handle = nullptr;
        idsp_create(idsp::kFormatYuy2, 0, IDSP_ISA_AUTO, &handle);
        idsp_destroy(handle);
      }
      idsp_get_cpu_info(&seen[thread]);
    });
  }
  start = true;
  SpinFor(hostDelay);
#if !defined(_WIN32)
  HostHandler host;
  host.Install();
#endif
  for (std::thread& thread : threads) thread.join();

#if !defined(_WIN32)
  if (!host.StillInPlace()) return kHostHandlerLost;
#endif
  if (idsp::FaultHandlerInstallations() != 1) return kDetectedMoreThanOnce;
  for (const idsp_cpu_info& info : seen) {
    if (memcmp(&info, &seen[0], sizeof info) != 0) return kThreadsSawDifferentProcessors;
  }
  return kTrialPassed;
}

TEST(FirstDetection, SeveralThreadsDetectOnceAndKeepTheHostsHandler) {
#if defined(_WIN32)
  // One trial: this process has not detected yet.
  EXPECT_EQ(RunFirstUse(std::chrono::microseconds(0)), kTrialPassed);
#else
  // The host installs its handler at delays that cover the detection, which
  // takes some tens of microseconds.
  constexpr int kTrials = 200;
  std::array<int, kTrialResultCount> outcomes{};
  for (int trial = 0; trial < kTrials; ++trial) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(RunFirstUse(std::chrono::microseconds(trial % 100)));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "trial " << trial << " ended by signal " << WTERMSIG(status);
    const int result = WEXITSTATUS(status);
    ASSERT_LT(result, kTrialResultCount);
    ++outcomes[result];
  }
  EXPECT_EQ(outcomes[kTrialPassed], kTrials);
  EXPECT_EQ(outcomes[kHostHandlerLost], 0) << "trials that lost the host's handler";
  EXPECT_EQ(outcomes[kDetectedMoreThanOnce], 0) << "trials that detected more than once";
  EXPECT_EQ(outcomes[kThreadsSawDifferentProcessors], 0)
      << "trials whose threads saw different processors";
#endif
}

}  // namespace
