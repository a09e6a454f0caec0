/*
 * Builds the surroundings of the registration service on top of a signed-in shell state, with
 * helpers to write its stored inputs and read what it stored or logged. SetUp makes the parts but
 * not the service. A test first shapes them, through PutLegacy, PutRecord or SetRights, and then
 * calls MakeRegistration, which passes on the parts as they are at that moment.
 */
#include "tests/server/RegistrationFixture.h"

#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/locator/LogManager.h"
#include "server/records/RightsSet.h"

namespace velkaro::test {

using platform::async::Wait;

namespace {

platform::cache::CacheStore& LegacyStore() { return platform::cache::ObjectCache::UserAccount(); }

// These entries live in the process-wide user store and not in the fixture's own stores, so they
// would carry over from one test to the next.
void RemoveLegacyEntries() {
  Wait(LegacyStore().Invalidate(
      std::vector<std::string>{std::string(PersistedFlagSettings::FlagEntryA),
                               std::string(PersistedFlagSettings::FlagEntryB),
                               std::string(PersistedFlagSettings::FlagEntryC),
                               std::string(PersistedFlagSettings::FlagEntryD),
                               std::string(PersistedFlagSettings::ValueEntryE),
                               std::string(PersistedFlagSettings::ValueEntryF),
                               std::string(PersistedFlagSettings::ExtraEntry)}));
}

}  // namespace

void RegistrationFixture::SetUp() {
  ShellStateFixture::SetUp();
  logs = std::make_shared<platform::locator::CapturingSink>();
  // Set before signing in, so that lines logged during the rest of the set-up are captured too.
  platform::locator::LogManager::Instance()->SetSink(logs);
  SignIn();
  stores = std::make_unique<DeviceStores>(
      std::vector<std::string>{std::string(AsyncOperationsService::RegistrationEntry)});
  // Must come before the settings are constructed, as their constructor loads whatever entries it
  // finds.
  RemoveLegacyEntries();
  legacy = std::make_shared<PersistedFlagSettings>();
  context = std::make_shared<CurrentContextService>(service);
  // The context's own start is over before its rights are replaced below.
  Wait(context->Ready());
  SetRights({"HeatAlerts", "HealthAlerts", "Launcher"});
  work = std::make_shared<BackgroundWorkService>();
  clients = std::make_shared<GatedClientProvider>(
      std::make_shared<ServerApiClientProvider>(environment, service));
  sink = std::make_shared<RecordingSink>();
  options = std::make_shared<FixedNotificationOptions>();
  telemetry = std::make_shared<RecordingTelemetry>();
}

// The parts built on the shell state's service go before the base fixture is torn down. The sink
// is detached last, so lines logged on the way are still captured.
void RegistrationFixture::TearDown() {
  clients.reset();
  work.reset();
  context.reset();
  legacy.reset();
  stores.reset();
  ShellStateFixture::TearDown();
  platform::locator::LogManager::Instance()->SetSink(nullptr);
}

// Each call makes another service over the same store and parts.
std::shared_ptr<AsyncOperationsService> RegistrationFixture::MakeRegistration() {
  return std::make_shared<AsyncOperationsService>(legacy, service, context, work, clients, sink,
                                                  stores->Store, options, telemetry);
}

void RegistrationFixture::StartWorkspace() {
  Wait(service->StartWorkspaceAsync(ServedWorkspace()));
}

void RegistrationFixture::PutLegacy(bool flagG, bool flagH, bool windowEnabled,
                                    platform::core::TimeSpan start, platform::core::TimeSpan end) {
  Wait(LegacyStore().Insert(std::string(PersistedFlagSettings::FlagEntryA), flagG));
  Wait(LegacyStore().Insert(std::string(PersistedFlagSettings::FlagEntryB), flagH));
  Wait(LegacyStore().Insert(std::string(PersistedFlagSettings::FlagEntryC), windowEnabled));
  // D is no parameter, and is written as false so that the load does not stop at a missing entry.
  Wait(LegacyStore().Insert(std::string(PersistedFlagSettings::FlagEntryD), false));
  Wait(LegacyStore().Insert(std::string(PersistedFlagSettings::ValueEntryE), start));
  Wait(LegacyStore().Insert(std::string(PersistedFlagSettings::ValueEntryF), end));
  // The old object does not follow the store, so a new one is made to load the entries. Call this
  // before MakeRegistration, which passes on the current pointer.
  legacy = std::make_shared<PersistedFlagSettings>();
}

void RegistrationFixture::PutRecord(const CoreRecord& record) {
  Wait(stores->Store->SetAsync(std::string(AsyncOperationsService::RegistrationEntry), record));
}

CoreRecord RegistrationFixture::StoredRecord() {
  return Wait(
      stores->Store->GetAsync<CoreRecord>(std::string(AsyncOperationsService::RegistrationEntry)));
}

CoreRecord RegistrationFixture::WithToken(std::string token) {
  CoreRecord record;
  record.TextTwo = std::move(token);
  record.TextThree = "apns";
  record.TokenNumber = 2;
  return record;
}

// The names given are the whole set: rights from SetUp that are not repeated here are gone.
void RegistrationFixture::SetRights(std::vector<std::string> rights) {
  RightsSet set;
  set.RightNames = std::move(rights);
  Wait(context->SetContextAsync(std::move(set)));
}

std::vector<std::string> RegistrationFixture::Lines(bool withError) const {
  std::vector<std::string> lines;
  for (const auto& record : logs->Records()) {
    // Splits the service's records in two: a line with an error appears in Lines(true) only, and
    // one without in Lines() only.
    if (record.LoggerName == "AsyncOperationsService" && record.HasError() == withError) {
      lines.push_back(record.Text);
    }
  }
  return lines;
}

}  // namespace velkaro::test
