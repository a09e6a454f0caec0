#pragma once

#include <memory>
#include <optional>

#include "platform/async/AsyncSemaphore.h"
#include "platform/async/Task.h"
#include "platform/core/DateTime.h"
#include "platform/core/Stopwatch.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/sql/Connection.h"
#include "server/ICurrentContextService.h"
#include "server/IServerApiClientProvider.h"
#include "server/IShellStateService.h"
#include "server/RecentRecordExchange.h"
#include "server/SyncDownloads.h"
#include "server/records/RightsSet.h"

namespace velkaro {

// One run of the synchronisation, the body of the coordinator's SyncCommand: from the start date
// under LastSyncEntry it downloads seven collections at once under DownloadPolicy, hands the
// rights to the current context, exchanges the recent records for users with the service-action
// right, stores everything in one transaction of the local database and remembers the next start
// date, which never moves back. True when the run finished; false, with a warning and the loading
// overlay hidden, when it was refused or failed, the tables and the start date then unchanged.
//
// A run holds the coordinator's run lock from its start to its end, so runs never overlap, and
// none of its awaits resumes on the main thread.
class SyncCoordinatorFlow {
 public:
  // The earliest start date: a stored one before it is raised to it, and the next start date of
  // a run without one is at least it.
  static const platform::core::DateTime DefaultStartDate;

  // What a run takes from its coordinator.
  struct Services {
    std::shared_ptr<IShellStateService> ShellState;
    std::shared_ptr<ICurrentContextService> ContextService;
    // Emits once at the end of every finished run.
    platform::rx::Subject<platform::rx::Unit> Completed;
    std::shared_ptr<platform::async::AsyncSemaphore> RunLock;
  };

  static platform::async::Task<bool> Run(Services services);

 private:
  explicit SyncCoordinatorFlow(Services services) : services_(std::move(services)) {}

  platform::async::Task<bool> RunLocked();
  platform::async::Task<> ReadStartDate();
  platform::async::Task<> Download();
  void LogDownloads();
  // lastSync, or DefaultStartDate, moved up to the latest change date of the downloads.
  platform::core::DateTime NextStartDate() const;
  void Store(const std::optional<RecentRecordExchange>& exchange);

  Services services_;
  platform::sql::Connection* connection_ = nullptr;
  std::shared_ptr<IServerApiClientProvider> clientProvider_;
  // None: everything is downloaded.
  std::optional<platform::core::DateTime> lastSync_;
  platform::core::Stopwatch stopwatch_;
  SyncDownloads downloads_;
  RightsSet rights_;
};

}  // namespace velkaro
