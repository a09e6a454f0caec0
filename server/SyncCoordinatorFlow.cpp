#include "server/SyncCoordinatorFlow.h"

#include <fmt/format.h>

#include <string>

#include "platform/async/SemaphoreGuard.h"
#include "platform/async/WhenAll.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"
#include "platform/dialogs/DialogService.h"
#include "platform/locator/Locator.h"
#include "server/DownloadPolicy.h"
#include "server/PagedSyncService.h"
#include "server/QueryDateText.h"
#include "server/StoreDownloads.h"
#include "server/SyncCoordinator.h"
#include "server/database/LastSyncEntry.h"
#include "server/database/LocalDatabase.h"
#include "settings/AppObjectCache.h"

namespace velkaro {
namespace {

using platform::async::Task;
using platform::core::DateTime;
using platform::core::DateTimeKind;

std::shared_ptr<platform::locator::Logger> Log() {
  return platform::locator::Locator::Current().GetLogger<SyncCoordinator>();
}

platform::cache::CacheStore& PersistentStore() {
  AppObjectCache::EnsureInitialized();
  return platform::cache::ObjectCache::UserAccount();
}

// Start dates are instants: the stored one, the since text and the server's reading agree on UTC.
DateTime AsUniversal(DateTime value) {
  return value.Kind() == DateTimeKind::Local ? value.ToUniversalTime()
                                             : DateTime::SpecifyKind(value, DateTimeKind::Utc);
}

// Each download asks for its own client.
template <class T>
Task<T> Fetch(std::shared_ptr<IServerApiClientProvider> provider,
              Task<T> (*download)(std::shared_ptr<IServerApi>)) {
  auto client = co_await provider->GetClientAsync().ResumeOffMain();
  co_return co_await download(std::move(client)).ResumeOffMain();
}

template <class T>
Task<T> FetchSince(std::shared_ptr<IServerApiClientProvider> provider,
                   std::optional<DateTime> since, Task<T> (*whole)(std::shared_ptr<IServerApi>),
                   Task<T> (*changes)(std::shared_ptr<IServerApi>, DateTime)) {
  auto client = co_await provider->GetClientAsync().ResumeOffMain();
  if (since) co_return co_await changes(std::move(client), *since).ResumeOffMain();
  co_return co_await whole(std::move(client)).ResumeOffMain();
}

Task<RightsSet> FetchRights(std::shared_ptr<IServerApiClientProvider> provider) {
  const auto client = co_await provider->GetClientAsync().ResumeOffMain();
  co_return co_await client->Operation29().ResumeOffMain();
}

}  // namespace

const DateTime SyncCoordinatorFlow::DefaultStartDate(2000, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);

Task<bool> SyncCoordinatorFlow::Run(Services services) {
  const auto lock = services.RunLock;
  co_await lock->WaitAsync().ResumeOffMain();
  const platform::async::SemaphoreGuard held(*lock);
  SyncCoordinatorFlow flow(std::move(services));
  co_return co_await flow.RunLocked().ResumeOffMain();
}

Task<bool> SyncCoordinatorFlow::RunLocked() {
  const auto log = Log();
  if (!services_.ShellState->HasWorkspace()) {
    log->Info("No workspace is open, so nothing is synchronised.");
    co_return false;
  }
  bool finished = false;
  try {
    connection_ = &LocalDatabase::Connection();
    co_await ReadStartDate().ResumeOffMain();
    clientProvider_ = platform::locator::Locator::Current().GetService<IServerApiClientProvider>();
    if (!clientProvider_) {
      throw platform::core::InvalidOperationError("No server client provider is registered.");
    }
    log->Info(lastSync_
                  ? fmt::format("Downloading the changes since {}.", QueryDateText(*lastSync_))
                  : std::string("Downloading everything."));
    log->Info("The downloads start.");
    stopwatch_ = platform::core::Stopwatch::StartNew();
    co_await Download().ResumeOffMain();
    LogDownloads();

    co_await services_.ContextService->SetContextAsync(rights_).ResumeOffMain();
    std::optional<RecentRecordExchange> exchange;
    if (rights_.HasRight(RightId::ServiceAction)) {
      exchange = co_await RecentRecordExchange::TalkAsync(*connection_, clientProvider_, false)
                     .ResumeOffMain();
    }
    const DateTime next = NextStartDate();
    Store(exchange);
    co_await PersistentStore().Insert(std::string(LastSyncEntry::Key), next).ResumeOffMain();
    const int64_t stored = stopwatch_.ElapsedMilliseconds();
    stopwatch_.Stop();
    log->Info(fmt::format("Stored in {} ms.", stored));
    finished = true;
  } catch (...) {
    log->Warn(std::current_exception(), "The synchronisation failed.");
    platform::dialogs::DialogService::Instance().HideLoading();
  }
  // Still under the run lock, so the signal never comes from two runs at once.
  if (finished) services_.Completed.OnNext(platform::rx::Unit{});
  co_return finished;
}

Task<> SyncCoordinatorFlow::ReadStartDate() {
  try {
    const DateTime stored =
        co_await PersistentStore().Get<DateTime>(std::string(LastSyncEntry::Key)).ResumeOffMain();
    lastSync_ = std::max(AsUniversal(stored), DefaultStartDate);
  } catch (const platform::core::KeyNotFoundError&) {
    lastSync_.reset();
  } catch (...) {
    Log()->Warn(std::current_exception(),
                "The start date could not be read, so everything is downloaded.");
    lastSync_.reset();
  }
}

Task<> SyncCoordinatorFlow::Download() {
  const auto policy = DownloadPolicy::Create();
  const auto provider = clientProvider_;
  const auto since = lastSync_;
  auto entities = policy->ExecuteAsync([provider, since] {
    return FetchSince(provider, since, &PagedSyncService::DownloadAllPagesA,
                      &PagedSyncService::DownloadAllPagesSinceA);
  });
  auto labels = policy->ExecuteAsync(
      [provider] { return Fetch(provider, &PagedSyncService::DownloadWholeListD); });
  auto subjects = policy->ExecuteAsync(
      [provider] { return Fetch(provider, &PagedSyncService::DownloadWholeListE); });
  auto parameters = policy->ExecuteAsync(
      [provider] { return Fetch(provider, &PagedSyncService::DownloadFlattenedRows); });
  auto rights = policy->ExecuteAsync([provider] { return FetchRights(provider); });
  auto details = policy->ExecuteAsync(
      [provider] { return Fetch(provider, &PagedSyncService::DownloadAllPagesB); });
  auto events = policy->ExecuteAsync([provider, since] {
    return FetchSince(provider, since, &PagedSyncService::DownloadAllPagesC,
                      &PagedSyncService::DownloadAllPagesSinceC);
  });
  co_await platform::async::WhenAll(entities, labels, subjects, parameters, rights, details, events)
      .ResumeOffMain();
  downloads_.Entities = co_await std::move(entities).ResumeOffMain();
  downloads_.SubjectLabels = co_await std::move(labels).ResumeOffMain();
  downloads_.Subjects = co_await std::move(subjects).ResumeOffMain();
  downloads_.Parameters = co_await std::move(parameters).ResumeOffMain();
  rights_ = co_await std::move(rights).ResumeOffMain();
  downloads_.Details = co_await std::move(details).ResumeOffMain();
  downloads_.Events = co_await std::move(events).ResumeOffMain();
}

void SyncCoordinatorFlow::LogDownloads() {
  stopwatch_.Stop();
  const auto log = Log();
  log->Info(fmt::format("{} entities downloaded.", downloads_.Entities.size()));
  log->Info(fmt::format("{} subject labels downloaded.", downloads_.SubjectLabels.size()));
  log->Info(fmt::format("{} subjects downloaded.", downloads_.Subjects.size()));
  log->Info(fmt::format("{} parameter rows downloaded.", downloads_.Parameters.size()));
  log->Info(fmt::format("{} details downloaded.", downloads_.Details.size()));
  log->Info(fmt::format("{} events downloaded.", downloads_.Events.size()));
  log->Info(fmt::format("Downloaded in {} ms.", stopwatch_.ElapsedMilliseconds()));
  stopwatch_.Restart();
}

DateTime SyncCoordinatorFlow::NextStartDate() const {
  DateTime next = lastSync_.value_or(DefaultStartDate);
  for (const MainEntityRecord& entity : downloads_.Entities) {
    if (entity.Date12 && *entity.Date12 > next) next = *entity.Date12;
  }
  for (const EventRecord& event : downloads_.Events) {
    if (event.Date2 && *event.Date2 > next) next = *event.Date2;
  }
  return AsUniversal(next);
}

void SyncCoordinatorFlow::Store(const std::optional<RecentRecordExchange>& exchange) {
  connection_->RunInTransaction([&] {
    // Before the downloads, as it was exchanged first; its parts undo only themselves.
    if (exchange) exchange->Apply(*connection_, false);
    StoreDownloads(*connection_, lastSync_, std::move(downloads_));
  });
}

}  // namespace velkaro
