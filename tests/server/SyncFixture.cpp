/*
 * Sets up and takes down what the synchronisation tests run in: virtual clock, fixed time zone,
 * log sink, emptied database and cache, and the services over a development server. Much of this
 * is shared by the whole process, so SetUp clears what an earlier test may have left and TearDown
 * gives back the clock, the zone, the sink and the locator. The remaining methods let tests seed
 * and read rows, the start date, log lines and requests.
 */
#include "tests/server/SyncFixture.h"

#include "platform/cache/CacheStore.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/TimeZone.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "server/database/LastSyncEntry.h"
#include "server/database/LocalDatabase.h"
#include "settings/AppObjectCache.h"
#include "tests/support/LocalTables.h"
#include "tests/support/TemporaryLocalDatabase.h"

namespace velkaro::test {

using platform::async::Wait;
using platform::core::DateTime;

// Options for a restarted server should start from these, since Operations has nothing to read
// unless the request log is kept.
devserver::DevServerOptions SyncFixture::ServerOptions() const {
  devserver::DevServerOptions options = DefaultOptions();
  options.KeepRequestLog = true;
  return options;
}

platform::sql::Connection& SyncFixture::Database() { return LocalDatabase::Connection(); }

void SyncFixture::SetUp() {
  // Installed first, so the base SetUp and the services made at the end already run on virtual
  // time.
  clock = platform::async::VirtualClock::Install(ReferenceTime.Ticks());
  // East of UTC, so a date taken for local time moves.
  platform::core::SetLocalTimeZone(
      platform::core::TimeZone::Fixed(platform::core::TimeSpan::FromHours(2)));
  logs = std::make_shared<platform::locator::CapturingSink>();
  platform::locator::LogManager::Instance()->SetSink(logs);
  testing::TemporaryLocalDatabase::EnsureOpen();
  testing::LocalTables::Empty(Database());
  // Both entries could carry over from an earlier test. They are removed before MakeServices
  // builds the context service, which would otherwise find an old context.
  Wait(AppObjectCache::UserAccount().Invalidate(
      {std::string(LastSyncEntry::Key), std::string(CurrentContextService::ContextEntry)}));
  ShellStateFixture::SetUp();
  MakeServices();
}

void SyncFixture::RestartServer(devserver::DevServerOptions options) {
  // What was built over the service is released before the service itself. A coordinator is not
  // remade here and would keep the old services, so restart before calling MakeCoordinator.
  clients.reset();
  contextService.reset();
  service.reset();
  StartServer(std::move(options));
  tokenClients = auxProvider;
  service = Restarted();
  MakeServices();
}

void SyncFixture::MakeServices() {
  contextService = std::make_shared<CurrentContextService>(service);
  Wait(contextService->Ready());
  clients = std::make_shared<ServerApiClientProvider>(environment, service);
  // Registered again after a restart, so that code asking the locator gets the provider of the
  // current service.
  platform::locator::Locator::Current().RegisterConstant<IServerApiClientProvider>(clients);
}

void SyncFixture::TearDown() {
  // The coordinator goes first because it uses the services. The locator is reset before the
  // clients, as it shares their ownership and would keep them alive.
  coordinator.reset();
  platform::locator::Locator::Current().Reset();
  clients.reset();
  contextService.reset();
  ShellStateFixture::TearDown();
  // Given up after the base TearDown, which therefore still runs with the captured log and the
  // virtual clock.
  platform::locator::LogManager::Instance()->SetSink(nullptr);
  platform::core::SetLocalTimeZone(nullptr);
  platform::core::SetCurrentClock(nullptr);
}

void SyncFixture::OpenWorkspace() {
  SignIn();
  Drive(service->StartWorkspaceAsync(ServedWorkspace()));
}

std::shared_ptr<SyncCoordinator> SyncFixture::MakeCoordinator() const {
  return std::make_shared<SyncCoordinator>(contextService, service);
}

platform::async::Task<bool> SyncFixture::Execute(
    const std::shared_ptr<SyncCoordinator::Command>& command) {
  // Returns the started task without waiting. Callers pass it to Drive, since a plain wait would
  // not advance the virtual clock.
  return command->Execute().Start();
}

void SyncFixture::SeedEveryTable() {
  platform::sql::Connection& connection = Database();
  MainEntityRecord entity;
  entity.Number1 = 99999;
  // Seeded as current, so a replace has to drop the row because the server lacks it and not
  // because of its state.
  entity.State = 1;
  connection.InsertOrReplace(entity);
  connection.InsertOrReplace(TextMappedRecord{99999, "kept", true});
  connection.InsertOrReplace(DataRecord43{99999, "kept", true});
  connection.InsertOrReplace(FlattenedRow{"kept", "kept", 1.0});
  DetailRecord detail;
  detail.Number1 = 99999;
  connection.InsertOrReplace(detail);
  EventRecord event;
  event.Ref1 = "EV-KEPT";
  event.Number1 = 1;
  connection.InsertOrReplace(event);
  CounterRecord counter{0, 1, 2, 3, ReferenceTime, false};
  connection.Insert(counter);
  DataRecord24 window;
  window.Number1 = 99999;
  window.Date = ReferenceTime;
  connection.InsertOrReplace(window);
}

size_t SyncFixture::StoredRows() {
  size_t rows = 0;
  // Each table comes with one text per row, so the sizes add up to the rows: eight after
  // SeedEveryTable on empty tables.
  for (const auto& [table, texts] : testing::LocalTables::Read(Database())) rows += texts.size();
  return rows;
}

std::optional<DateTime> SyncFixture::StoredStartDate() {
  try {
    return Wait(AppObjectCache::UserAccount().Get<DateTime>(std::string(LastSyncEntry::Key)));
  } catch (const platform::core::KeyNotFoundError&) {
    return std::nullopt;
  }
}

void SyncFixture::StoreStartDate(DateTime date) {
  Wait(AppObjectCache::UserAccount().Insert(std::string(LastSyncEntry::Key), date));
}

std::vector<std::string> SyncFixture::Lines(std::string_view part) const {
  std::vector<std::string> lines;
  for (const auto& record : logs->Records()) {
    if (record.Text.find(part) != std::string::npos) lines.push_back(record.Text);
  }
  return lines;
}

// Returns a copy, so later requests do not appear in it. Each retry is a request of its own and is
// listed again.
std::vector<std::string> SyncFixture::Operations() const {
  std::vector<std::string> operations;
  for (const auto& entry : server->RequestLog()) operations.push_back(entry.Operation);
  return operations;
}

}  // namespace velkaro::test
