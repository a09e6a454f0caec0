#include "platform/async/ProcessEnd.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/TimerScheduler.h"
#include "platform/async/UnhandledError.h"

namespace platform::async {
namespace {

struct EndSteps {
  std::mutex Mutex;
  std::vector<std::function<void()>> Steps;
};

EndSteps& RegisteredSteps() {
  static EndSteps steps;
  return steps;
}

std::atomic<bool> begun{false};

void RunRegisteredSteps() {
  std::vector<std::function<void()>> steps;
  {
    EndSteps& registered = RegisteredSteps();
    std::lock_guard lock(registered.Mutex);
    steps.swap(registered.Steps);
  }
  for (const auto& step : steps) RunReportingUnhandled("ProcessEnd", step);
}

// Runs the main loop until it and every pool are idle; false when work still ran at the limit.
bool Settle(core::TimeSpan limit) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::microseconds(limit.Ticks() / 10);
  while (std::chrono::steady_clock::now() < deadline) {
    const bool mainIdle = MainLoop::Instance().RunUntilIdle() == 0;
    if (ThreadPool::WaitUntilAllIdle(core::TimeSpan::FromMilliseconds(10)) && mainIdle) {
      return true;
    }
  }
  return false;
}

}  // namespace

void ProcessEnd::AtEnd(std::function<void()> step) {
  EndSteps& registered = RegisteredSteps();
  std::lock_guard lock(registered.Mutex);
  registered.Steps.push_back(std::move(step));
}

bool ProcessEnd::Begin(core::TimeSpan limit) {
  begun = true;
  // First, so that nothing waits for a server or the user any more.
  RunRegisteredSteps();
  TimerScheduler::Shared().Stop();
  return Settle(limit);
}

bool ProcessEnd::HasBegun() { return begun; }

bool ProcessEnd::End(core::TimeSpan limit) {
  const bool settled = Begin(limit);
  return ThreadPool::StopAll(limit) && settled;
}

}  // namespace platform::async
