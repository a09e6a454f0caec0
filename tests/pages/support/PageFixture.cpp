#include "tests/pages/support/PageFixture.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "tests/support/MainLoopPump.h"
#include "util/CurrentContextPageFactory.h"

namespace velkaro::test {

void PageFixture::SetUp() { platform::locator::LogManager::Instance()->SetSink(logs); }

void PageFixture::TearDown() {
  // What the test started ends within it, so that a chart load failing late logs to its own
  // lines and not to the next test's.
  testing::PumpUntilQuiet();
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
