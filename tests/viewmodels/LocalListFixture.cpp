/*
 * Prepares the process-wide state that list view model tests share and undoes it afterwards. The
 * log sink and the coordinator are members made before the constructor body runs, so they can be
 * handed out there.
 */
#include "tests/viewmodels/LocalListFixture.h"

#include "platform/async/MainLoop.h"
#include "platform/core/Clock.h"
#include "platform/core/TimeZone.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "server/database/LocalDatabase.h"
#include "tests/support/LocalTables.h"
#include "tests/support/TemporaryLocalDatabase.h"

namespace velkaro::test {

using platform::locator::Locator;

LocalListFixture::LocalListFixture() {
  testing::TemporaryLocalDatabase::EnsureOpen();
  testing::LocalTables::Empty(Database());
  platform::locator::LogManager::Instance()->SetSink(logs);
  Locator::Current().RegisterConstant<ISyncCoordinator>(coordinator);
}

LocalListFixture::~LocalListFixture() {
  // Queued work runs while the coordinator and the sink are still registered.
  platform::async::MainLoop::Instance().RunUntilIdle();
  Locator::Current().Reset();
  platform::locator::LogManager::Instance()->SetSink(nullptr);
  // A test may have set its own clock or zone, so both are cleared here although the constructor
  // sets neither.
  platform::core::SetCurrentClock(nullptr);
  platform::core::SetLocalTimeZone(nullptr);
}

platform::sql::Connection& LocalListFixture::Database() { return LocalDatabase::Connection(); }

bool LocalListFixture::Logged(std::string_view text) const {
  for (const auto& record : logs->Records()) {
    // The whole text must match, not a part.
    if (record.Text == text) return true;
  }
  return false;
}

}  // namespace velkaro::test
