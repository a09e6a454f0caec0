/*
 * Gives each dashboard test an empty set of tables, a timer that moves only on request and fake
 * sync services, and offers helpers that store records and drive a source. The constructor does
 * the set-up, so a derived fixture's constructor can already build on it. InitializedSource,
 * Reload and Advance pump the main loop themselves and return once the awaited step has ended.
 */
#include "tests/viewmodels/dashboard/DashboardFixture.h"

#include <atomic>
#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/core/Clock.h"
#include "platform/core/TimeZone.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "platform/rx/Schedulers.h"
#include "server/database/LocalDatabase.h"
#include "server/records/DataRecord43.h"
#include "server/records/TextMappedRecord.h"
#include "tests/support/LocalTables.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/TemporaryLocalDatabase.h"

namespace velkaro::test {

using platform::locator::Locator;

DashboardFixture::DashboardFixture() {
  testing::TemporaryLocalDatabase::EnsureOpen();
  // Emptied at the start, so rows left by an earlier test in the same database do not matter.
  testing::LocalTables::Empty(Database());
  platform::locator::LogManager::Instance()->SetSink(logs);
  platform::rx::Schedulers::SetDefaultTimer(timer);
  Locator::Current().RegisterConstant<ISyncCoordinator>(coordinator);
  Locator::Current().RegisterConstant<IBackgroundSyncService>(background);
}

DashboardFixture::~DashboardFixture() {
  // A reload that a signal of the test started logs its join to the test's lines, not the next's.
  testing::PumpUntilQuiet();
  Locator::Current().Reset();
  platform::rx::Schedulers::SetDefaultTimer(nullptr);
  // Like the clock and the time zone below, this is not set by the constructor, but a test may
  // have replaced it.
  platform::rx::Schedulers::SetMainThread(nullptr);
  platform::locator::LogManager::Instance()->SetSink(nullptr);
  platform::core::SetCurrentClock(nullptr);
  platform::core::SetLocalTimeZone(nullptr);
}

platform::sql::Connection& DashboardFixture::Database() { return LocalDatabase::Connection(); }

void DashboardFixture::Store(const MainEntityRecord& entity) { Database().InsertOrReplace(entity); }

MainEntityRecord DashboardFixture::Entity(int32_t number, std::optional<int64_t> subjectId) {
  MainEntityRecord entity;
  entity.Number1 = number;
  entity.OptionalNumber1 = number;
  entity.SubjectId = subjectId;
  return entity;
}

void DashboardFixture::StoreSubject(int64_t id, std::string label, bool included) {
  Database().InsertOrReplace(DataRecord43{.Number64 = id, .Ref1 = label, .Flag = included});
  // The label is moved only here, after the record above has taken its copy.
  Database().InsertOrReplace(TextMappedRecord{.Number64 = id, .Key = std::move(label)});
}

std::shared_ptr<StoreJoinViewModel> DashboardFixture::InitializedSource() {
  auto source = StoreJoinViewModel::Create();
  bool done = false;
  // Subscribed before the command is launched, so the signal cannot be missed.
  const platform::core::Connection initialized =
      source->Initialized().Subscribe([&](const platform::core::EventArgs&) { done = true; });
  source->InitializeCommand()->Execute().Launch();
  testing::RunMainLoopUntil([&] { return done; });
  return source;
}

void DashboardFixture::Reload(StoreJoinViewModel& source) {
  // Atomic because the completion may arrive on another thread, and shared so that the callback's
  // flag stays valid even if this function has returned.
  auto done = std::make_shared<std::atomic<bool>>(false);
  source.LoadCommand()->Execute().Start().OnCompleted([done] { *done = true; });
  testing::RunMainLoopUntil([&] { return done->load(); });
}

void DashboardFixture::Advance(platform::core::TimeSpan by, const StoreJoinViewModel* source) {
  timer->AdvanceBy(by);
  // A reload set off by the timer gets to start here; otherwise the check below could find the
  // command free before it had begun. With no source that check passes at once.
  platform::async::MainLoop::Instance().RunUntilIdle();
  testing::RunMainLoopUntil(
      [&] { return source == nullptr || source->LoadCommand()->CanExecuteNow(); });
}

}  // namespace velkaro::test
