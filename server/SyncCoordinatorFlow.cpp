/*
 * Runs one synchronisation under the run lock and tells by its result whether it finished. A run
 * reads the start date, downloads seven collections, hands the rights to the context service,
 * exchanges the recent records when the rights allow it, stores the data in one transaction and
 * last writes the next start date. The steps pass their data through the members of a flow object
 * made for that run, so their order matters. A failure before the last write leaves the old start
 * date, and the next run asks for the same changes again.
 */
#include "server/SyncCoordinatorFlow.h"

#include <fmt/format.h>

#include <string>

#include "platform/async/ProcessEnd.h"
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

std::shared_ptr<platform::locator::Logger> CoordinatorLog() {
  return platform::locator::Locator::Current().GetLogger<SyncCoordinator>();
}

// Start dates are instants: the stored one, the since text and the server's reading agree on UTC.
DateTime AsUniversal(DateTime value) {
  // Only a local value is converted; one of unspecified kind is taken as UTC with its clock
  // unchanged. On a device two hours ahead of UTC, a local 10:00 becomes 08:00 and an unspecified
  // 10:00 stays 10:00.
  return value.Kind() == DateTimeKind::Local ? value.ToUniversalTime()
                                             : DateTime::SpecifyKind(value, DateTimeKind::Utc);
}

Task<RightsSet> DownloadRights(std::shared_ptr<IServerApi> client) {
  co_return co_await client->Operation29().ResumeOffMain();
}

// One download for the policy to run, each attempt asking for a client of its own: the changes
// since the start date when there are both, else the whole collection.
template <class T>
struct Attempt {
  std::shared_ptr<IServerApiClientProvider> Provider{};
  Task<T> (*Whole)(std::shared_ptr<IServerApi>) = nullptr;
  // Null for the collections that are fetched whole in every run, whose tables StoreDownloads
  // replaces each time.
  Task<T> (*Changes)(std::shared_ptr<IServerApi>, DateTime) = nullptr;
  std::optional<DateTime> Since{};

  // Hands copies to a static coroutine, whose frame then owns them; a member coroutine would read
  // through this, which may be gone when it resumes.
  Task<T> operator()() const { return Run(Provider, Whole, Changes, Since); }

  static Task<T> Run(std::shared_ptr<IServerApiClientProvider> provider,
                     Task<T> (*whole)(std::shared_ptr<IServerApi>),
                     Task<T> (*changes)(std::shared_ptr<IServerApi>, DateTime),
                     std::optional<DateTime> since) {
    auto client = co_await provider->GetClientAsync().ResumeOffMain();
    if (changes && since) co_return co_await changes(std::move(client), *since).ResumeOffMain();
    co_return co_await whole(std::move(client)).ResumeOffMain();
  }
};

}  // namespace

const DateTime SyncCoordinatorFlow::DefaultStartDate(2000, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc);

Task<bool> SyncCoordinatorFlow::Run(Services services) {
  // Copied out first, since services is moved into the flow below. Locals are destroyed in reverse
  // order, so the flow goes before the guard releases the semaphore, and this pointer goes after
  // both.
  const auto lock = services.RunLock;
  co_await lock->WaitAsync().ResumeOffMain();
  const platform::async::SemaphoreGuard held(*lock);
  SyncCoordinatorFlow flow(std::move(services));
  co_return co_await flow.RunLocked().ResumeOffMain();
}

Task<bool> SyncCoordinatorFlow::RunLocked() {
  const auto log = CoordinatorLog();
  // Checked under the lock, since the app or the workspace may have ended during the wait for it.
  // Both early returns give false without a Completed signal.
  if (platform::async::ProcessEnd::HasBegun()) {
    log->Info("The app is ending, so nothing is synchronised.");
    co_return false;
  }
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
      // The talk with the server comes before the transaction and its outcome is applied inside
      // it, so the transaction spans no network wait. Without the right, exchange stays empty and
      // Store skips it.
      exchange = co_await RecentRecordExchange::TalkAsync(*connection_, clientProvider_, false)
                     .ResumeOffMain();
    }
    // Taken before Store, which moves the downloads away and with them the dates this reads.
    const DateTime next = NextStartDate();
    Store(exchange);
    // Only after the transaction: a kill in between makes the next run fetch the same changes
    // again, and the merge writes them over by key. Written first, the date would move past
    // changes that a failed store had lost, and a later merge would not ask for them.
    co_await AppObjectCache::UserAccount()
        .Insert(std::string(LastSyncEntry::Key), next)
        .ResumeOffMain();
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
    const DateTime stored = co_await AppObjectCache::UserAccount()
                                .Get<DateTime>(std::string(LastSyncEntry::Key))
                                .ResumeOffMain();
    lastSync_ = std::max(AsUniversal(stored), DefaultStartDate);
  } catch (const platform::core::KeyNotFoundError&) {
    // The normal case before the first finished run and after RemoveStartDate, hence no warning.
    lastSync_.reset();
  } catch (...) {
    CoordinatorLog()->Warn(std::current_exception(),
                           "The start date could not be read, so everything is downloaded.");
    lastSync_.reset();
  }
}

Task<> SyncCoordinatorFlow::Download() {
  const auto policy = DownloadPolicy::Create();
  const auto provider = clientProvider_;
  // The same lastSync_ chooses the kind of download here and the kind of storing in Store, so it
  // must not change in between: changes that replaced a table would delete every unchanged row,
  // and a whole collection that was merged would leave rows the server no longer lists.
  const auto since = lastSync_;
  auto entities = policy->ExecuteAsync(
      Attempt<std::vector<MainEntityRecord>>{.Provider = provider,
                                             .Whole = &PagedSyncService::DownloadAllPagesA,
                                             .Changes = &PagedSyncService::DownloadAllPagesSinceA,
                                             .Since = since});
  auto labels = policy->ExecuteAsync(Attempt<std::vector<TextMappedRecord>>{
      .Provider = provider, .Whole = &PagedSyncService::DownloadWholeListD});
  auto subjects = policy->ExecuteAsync(Attempt<std::vector<DataRecord43>>{
      .Provider = provider, .Whole = &PagedSyncService::DownloadWholeListE});
  auto parameters = policy->ExecuteAsync(Attempt<std::vector<FlattenedRow>>{
      .Provider = provider, .Whole = &PagedSyncService::DownloadFlattenedRows});
  auto rights =
      policy->ExecuteAsync(Attempt<RightsSet>{.Provider = provider, .Whole = &DownloadRights});
  auto details = policy->ExecuteAsync(Attempt<std::vector<DetailRecord>>{
      .Provider = provider, .Whole = &PagedSyncService::DownloadAllPagesB});
  auto events = policy->ExecuteAsync(
      Attempt<std::vector<EventRecord>>{.Provider = provider,
                                        .Whole = &PagedSyncService::DownloadAllPagesC,
                                        .Changes = &PagedSyncService::DownloadAllPagesSinceC,
                                        .Since = since});
  // All seven tasks are created before this wait, so they can overlap. A failed one throws into
  // RunLocked's catch, and nothing of the others is stored.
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

// Counts what came from the server, before StoreDownloads drops non-current records and events
// without a key. The restart at the end makes the later storing time include the context and the
// exchange.
void SyncCoordinatorFlow::LogDownloads() {
  stopwatch_.Stop();
  const auto log = CoordinatorLog();
  log->Info(fmt::format("{} entities downloaded.", downloads_.Entities.size()));
  log->Info(fmt::format("{} subject labels downloaded.", downloads_.SubjectLabels.size()));
  log->Info(fmt::format("{} subjects downloaded.", downloads_.Subjects.size()));
  log->Info(fmt::format("{} parameter rows downloaded.", downloads_.Parameters.size()));
  log->Info(fmt::format("{} details downloaded.", downloads_.Details.size()));
  log->Info(fmt::format("{} events downloaded.", downloads_.Events.size()));
  log->Info(fmt::format("Downloaded in {} ms.", stopwatch_.ElapsedMilliseconds()));
  stopwatch_.Restart();
}

// The latest record date becomes the next start, so the device's clock plays no part; records
// about to be removed count too. With a start of 10:00 and dates of 09:00, none and 12:00 the
// result is 12:00; without a later date it stays 10:00. A first run without dates gives
// DefaultStartDate, so the run after it merges.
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

// An exception from StoreDownloads also undoes the exchange applied before it, and reaches
// RunLocked's catch before the new start date is written.
void SyncCoordinatorFlow::Store(const std::optional<RecentRecordExchange>& exchange) {
  connection_->RunInTransaction([&] {
    // Before the downloads, as it was exchanged first; its parts undo only themselves.
    if (exchange) exchange->Apply(*connection_, false);
    StoreDownloads(*connection_, lastSync_, std::move(downloads_));
  });
}

}  // namespace velkaro
