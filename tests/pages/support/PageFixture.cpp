#include "tests/pages/support/PageFixture.h"

#include <algorithm>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/core/Clock.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "util/CurrentContextPageFactory.h"

namespace velkaro::test {

void PageFixture::SetUp() { platform::locator::LogManager::Instance()->SetSink(logs); }

namespace {

// The checks, a millisecond apart, that must find the pools idle and the main loop empty.
constexpr int QuietChecks = 10;

}  // namespace

void PageFixture::TearDown() {
  // What the test started ends within it, so that a late failure reaches its own lines and not
  // the next test's. Work ending on a pool posts its last step to the main loop, and on a busy
  // machine its thread may pause in between: both must be seen idle some times in a row.
  int quiet = 0;
  RunUntil([&quiet] {
    const bool idle =
        platform::async::ThreadPool::WaitUntilAllIdle(platform::core::TimeSpan::Zero()) &&
        platform::async::MainLoop::Instance().RunUntilIdle() == 0;
    quiet = idle ? quiet + 1 : 0;
    return quiet == QuietChecks;
  });
  platform::locator::Locator::Current().Reset();
  // The page factory keeps the page maker it resolved from the locator.
  CurrentContextPageFactory::Reset();
  platform::locator::LogManager::Instance()->SetSink(nullptr);
  platform::core::SetCurrentClock(nullptr);
}

std::size_t PageFixture::ErrorLines() const {
  const auto records = logs->Records();
  return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [](const auto& r) {
    return r.Level == platform::locator::LogLevel::Error;
  }));
}

}  // namespace velkaro::test
