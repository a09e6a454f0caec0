/*
 * Wires two commands and a workspace-start handler around one shared Core and leaves the
 * synchronisation itself to SyncCoordinatorFlow. The paths nest: a workspace start empties the
 * tables and executes the full command, which removes the stored start date and executes the plain
 * one. FullSync and ResetLocalData hold the run lock for their own step only and release it before
 * executing the next command, because the flow takes the same lock.
 */
#include "server/SyncCoordinator.h"

#include <exception>
#include <string>

#include "platform/async/AsyncSemaphore.h"
#include "platform/async/SemaphoreGuard.h"
#include "platform/async/ThreadPool.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"
#include "platform/locator/Locator.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/CommandOptions.h"
#include "platform/rx/Schedulers.h"
#include "server/RecentRecordExchange.h"
#include "server/SyncCoordinatorFlow.h"
#include "server/database/LastSyncEntry.h"
#include "server/database/LocalDatabase.h"
#include "settings/AppObjectCache.h"

namespace velkaro {

using platform::async::Task;
using platform::rx::Unit;

// The command bodies and the workspace handler hold this by shared pointer instead of the
// coordinator, so a body under way still finds the services and the lock when the coordinator has
// gone.
struct SyncCoordinator::Core {
  std::shared_ptr<ICurrentContextService> ContextService;
  std::shared_ptr<IShellStateService> ShellState;
  platform::rx::Subject<Unit> Completed;
  std::shared_ptr<platform::async::AsyncSemaphore> RunLock =
      std::make_shared<platform::async::AsyncSemaphore>(1, 1);
  // The commands own their bodies, which own this: the links back are weak.
  std::weak_ptr<Command> Sync;
  std::weak_ptr<Command> Full;

  SyncCoordinatorFlow::Services FlowServices() const {
    return {ShellState, ContextService, Completed, RunLock};
  }
};

namespace {

// Without this entry ReadStartDate finds no key and leaves lastSync_ empty, so the next run
// downloads whole collections and StoreDownloads replaces the tables instead of merging.
Task<> RemoveStartDate() {
  return AppObjectCache::UserAccount().Invalidate(std::string(LastSyncEntry::Key));
}

Task<bool> Execute(const std::weak_ptr<SyncCoordinator::Command>& weak) {
  const auto command = weak.lock();
  if (!command) {
    return Task<bool>::FromError(
        platform::core::InvalidOperationError("The synchronisation coordinator is gone."));
  }
  return command->Execute().Start();
}

// All or none: a kill halfway would keep rows of the old workspace, its unsent counters among
// them.
void EmptyDataTables(platform::sql::Connection& connection) {
  // Emptying DataRecord43 also drops the marks cleared in the old workspace: WithLocalMarks then
  // finds no stored row and marks the subject. A full synchronisation alone keeps them, as the old
  // rows are still there when the new subjects are stored. StoreDownloads does not touch the last
  // two tables, so it would leave their rows in place.
  connection.RunInTransaction([&] {
    connection.DeleteAll<MainEntityRecord>();
    connection.DeleteAll<TextMappedRecord>();
    connection.DeleteAll<DataRecord43>();
    connection.DeleteAll<FlattenedRow>();
    connection.DeleteAll<DetailRecord>();
    connection.DeleteAll<EventRecord>();
    connection.DeleteAll<CounterRecord>();
    connection.DeleteAll<DataRecord24>();
  });
}

}  // namespace

SyncCoordinator::SyncCoordinator(std::shared_ptr<ICurrentContextService> contextService,
                                 std::shared_ptr<IShellStateService> shellState)
    : core_(std::make_shared<Core>()) {
  if (!contextService) throw platform::core::ArgumentMissingError("contextService");
  if (!shellState) throw platform::core::ArgumentMissingError("shellState");
  core_->ContextService = std::move(contextService);
  core_->ShellState = std::move(shellState);
  // The main thread may be blocked waiting for a run, so the commands report where they run.
  const platform::rx::CommandOptions options{.OutputScheduler =
                                                 platform::rx::Schedulers::Immediate()};

  const auto core = core_;
  syncCommand_ =
      Command::Create([core] { return SyncCoordinatorFlow::Run(core->FlowServices()); }, options);
  syncErrors_ = syncCommand_->Errors().Subscribe([](std::exception_ptr error) {
    StaticLog()->Warn(error, "The synchronisation command failed.");
  });
  fullSyncCommand_ = Command::Create([core] { return FullSync(core); }, options);
  fullSyncErrors_ = fullSyncCommand_->Errors().Subscribe([](std::exception_ptr error) {
    StaticLog()->Warn(error, "The full synchronisation command failed.");
  });
  core_->Sync = syncCommand_;
  core_->Full = fullSyncCommand_;
  // A full synchronisation goes through (true, false), (true, true) and (true, false) before
  // (false, false), so the combined value stays true while the inner command starts and ends.
  isSyncing_ =
      platform::rx::CombineLatest(fullSyncCommand_->IsExecuting(), syncCommand_->IsExecuting(),
                                  [](bool full, bool sync) { return full || sync; });
  workspaceStarting_ =
      core_->ShellState->WorkspaceStarting().Subscribe([core](const DeferralEventArgs& args) {
        args.AddTask(platform::async::RunOnThreadPool([core] { return ResetLocalData(core); }));
      });
}

SyncCoordinator::~SyncCoordinator() = default;

const std::shared_ptr<IShellStateService>& SyncCoordinator::ShellState() const {
  return core_->ShellState;
}

const platform::rx::Subject<Unit>& SyncCoordinator::SyncCompleted() const {
  return core_->Completed;
}

const std::shared_ptr<platform::locator::Logger>& SyncCoordinator::StaticLog() {
  static const std::shared_ptr<platform::locator::Logger> log =
      platform::locator::Locator::Current().GetDefaultLogger();
  return log;
}

Task<> SyncCoordinator::SyncRecentRecords(platform::sql::Connection& connection,
                                          std::shared_ptr<IServerApiClientProvider> clientProvider,
                                          bool rethrow) {
  return RecentRecordExchange::ExchangeAsync(connection, std::move(clientProvider), rethrow);
}

Task<bool> SyncCoordinator::FullSync(std::shared_ptr<Core> core) {
  {
    // Under the run lock, so a run under way cannot write the start date back afterwards.
    co_await core->RunLock->WaitAsync().ResumeOffMain();
    // Released at the end of this block. Held any longer, the lock's single place would stay taken
    // while the inner run waits for it, and neither would end. A run that gets in between finds no
    // start date, downloads everything and stores a new date; the run below then merges the
    // changes since that one.
    const platform::async::SemaphoreGuard held(*core->RunLock);
    co_await RemoveStartDate().ResumeOffMain();
  }
  co_return co_await Execute(core->Sync).ResumeOffMain();
}

Task<> SyncCoordinator::ResetLocalData(std::shared_ptr<Core> core) {
  // Stays null when the full synchronisation ends with false instead of an exception, as it does
  // when the flow has logged a failure itself.
  std::exception_ptr cause;
  bool finished = false;
  try {
    {
      // The start date goes first, or a kill in between would leave empty tables that the next
      // run only merges into.
      co_await core->RunLock->WaitAsync().ResumeOffMain();
      const platform::async::SemaphoreGuard held(*core->RunLock);
      co_await RemoveStartDate().ResumeOffMain();
      EmptyDataTables(LocalDatabase::Connection());
    }
    // Needs the workspace to count as open already: without one RunLocked gives false, and the
    // start would fail.
    finished = co_await Execute(core->Full).ResumeOffMain();
  } catch (...) {
    cause = std::current_exception();
  }
  if (!finished) {
    throw platform::core::Error("The new workspace's data could not be downloaded.", cause);
  }
}

}  // namespace velkaro
