#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/locator/Logger.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/sql/Connection.h"
#include "server/ICurrentContextService.h"
#include "server/IServerApiClientProvider.h"
#include "server/IShellStateService.h"
#include "server/ISyncCoordinator.h"

namespace velkaro {

// Keeps the local database in step with the server. SyncCommand runs one synchronisation
// (SyncCoordinatorFlow) and gives whether it finished; FullSyncCommand forgets the start date
// under LastSyncEntry first, so that everything is downloaded again. When a workspace starts,
// the coordinator empties the eight data tables and runs a full synchronisation, and the start
// fails when that does not finish.
//
// Runs, the full synchronisation's removal and the workspace start's emptying take turns under
// one run lock: a later one waits, its command executing meanwhile. The commands report on the
// thread that runs them, and nothing here resumes on the main thread, so a main thread that
// blocks on a run waiting for another one cannot stop either. Failures of the command bodies
// that the flow does not handle itself reach the commands' error streams and are logged there.
class SyncCoordinator final : public ISyncCoordinator {
 public:
  SyncCoordinator(std::shared_ptr<ICurrentContextService> contextService,
                  std::shared_ptr<IShellStateService> shellState);
  ~SyncCoordinator() override;
  SyncCoordinator(const SyncCoordinator&) = delete;
  SyncCoordinator& operator=(const SyncCoordinator&) = delete;

  const std::shared_ptr<IShellStateService>& ShellState() const;
  const std::shared_ptr<Command>& SyncCommand() const override { return syncCommand_; }
  const std::shared_ptr<Command>& FullSyncCommand() const override { return fullSyncCommand_; }
  // Emits once after every finished run, on the pool thread that finished it.
  const platform::rx::Subject<platform::rx::Unit>& SyncCompleted() const override;
  // True while either command executes: false at once, then the combined state at each change
  // of either.
  const platform::rx::Observable<bool>& IsSyncing() const { return isSyncing_; }

  // The service locator's default logger, taken once.
  static const std::shared_ptr<platform::locator::Logger>& StaticLog();

  // Exchanges the recent records with the server (RecentRecordExchange) and applies the outcome
  // in a transaction of its own.
  static platform::async::Task<> SyncRecentRecords(
      platform::sql::Connection& connection,
      std::shared_ptr<IServerApiClientProvider> clientProvider, bool rethrow);

 private:
  struct Core;

  // The body of FullSyncCommand.
  static platform::async::Task<bool> FullSync(std::shared_ptr<Core> core);
  // The work a workspace start waits for.
  static platform::async::Task<> ResetLocalData(std::shared_ptr<Core> core);

  std::shared_ptr<Core> core_;
  std::shared_ptr<Command> syncCommand_;
  std::shared_ptr<Command> fullSyncCommand_;
  platform::rx::Observable<bool> isSyncing_;
  platform::core::Connection syncErrors_;
  platform::core::Connection fullSyncErrors_;
  platform::core::Connection workspaceStarting_;
};

}  // namespace velkaro
