#include "tests/pages/support/PageFixture.h"

#include <algorithm>

#include "platform/async/MainLoop.h"
#include "platform/core/Clock.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "util/CurrentContextPageFactory.h"

namespace velkaro::test {

void PageFixture::SetUp() { platform::locator::LogManager::Instance()->SetSink(logs); }

void PageFixture::TearDown() {
  platform::async::MainLoop::Instance().RunUntilIdle();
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
