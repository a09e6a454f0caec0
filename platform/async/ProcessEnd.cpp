#include "platform/async/ProcessEnd.h"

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

}  // namespace

bool ProcessEnd::Settle(core::TimeSpan limit) {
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

void ProcessEnd::AtEnd(std::function<void()> step) {
  EndSteps& registered = RegisteredSteps();
  std::lock_guard lock(registered.Mutex);
  registered.Steps.push_back(std::move(step));
}

bool ProcessEnd::End(core::TimeSpan limit) {
  Settle(limit);
  TimerScheduler::Shared().Stop();
  std::vector<std::function<void()>> steps;
  {
    EndSteps& registered = RegisteredSteps();
    std::lock_guard lock(registered.Mutex);
    steps.swap(registered.Steps);
  }
  for (const auto& step : steps) RunReportingUnhandled("ProcessEnd", step);
  // What the steps ended (a cancelled transfer) finishes too.
  const bool settled = Settle(limit);
  return ThreadPool::StopAll(limit) && settled;
}

}  // namespace platform::async
