/*
 * Runs the synchronisation command when background work is requested and keeps its failures away
 * from the requester. The event handler moves the run to the thread pool and adds its task to the
 * args. The run checks for a workspace, fetches the coordinator from the locator, awaits the
 * command and raises the finished event. An exception from these steps is caught and goes to
 * telemetry and the log.
 */
#include "server/BackgroundSyncService.h"

#include <fmt/format.h>

#include <utility>

#include "platform/async/ThreadPool.h"
#include "platform/core/DateTime.h"
#include "platform/core/DateTimeFormat.h"
#include "platform/core/Error.h"
#include "platform/locator/Locator.h"
#include "platform/rx/Unit.h"
#include "platform/telemetry/Telemetry.h"
#include "server/SyncCoordinator.h"

namespace velkaro {

using platform::async::Task;

namespace {

std::shared_ptr<platform::locator::Logger> SyncLog() {
  return platform::locator::Locator::Current().GetLogger<BackgroundSyncService>();
}

void ReportFailure(const std::exception_ptr& failure) {
  platform::telemetry::Telemetry::Instance().TrackEvent(
      std::string(BackgroundSyncService::FailureEvent),
      {{std::string(BackgroundSyncService::FailureTypeKey),
        platform::core::DescribeCaught(failure)},
       {std::string(BackgroundSyncService::FailureStackKey),
        BackgroundSyncService::StackTail(failure)}});
  SyncLog()->Error(failure, "The background synchronisation failed");
}

}  // namespace

struct BackgroundSyncService::State {
  explicit State(std::shared_ptr<IShellStateService> shellState)
      : ShellState(std::move(shellState)) {}

  const std::shared_ptr<IShellStateService> ShellState;
  // Kept in the shared state rather than in the service, so a run that outlasts the service can
  // still raise it.
  platform::core::Event<platform::core::EventArgs> Finished;
};

BackgroundSyncService::BackgroundSyncService(std::shared_ptr<IBackgroundWorkService> workService,
                                             std::shared_ptr<IShellStateService> shellState)
    : state_(std::make_shared<State>(std::move(shellState))) {
  workRequested_ = workService->WorkRequested().Subscribe(
      [this](const DeferralEventArgs& args) { OnWorkRequested(args); });
}

platform::core::Event<platform::core::EventArgs>& BackgroundSyncService::BackgroundSyncFinished() {
  return state_->Finished;
}

void BackgroundSyncService::OnWorkRequested(const DeferralEventArgs& args) {
  args.AddTask(platform::async::RunOnThreadPool([state = state_] { return RunSync(state); }));
}

Task<> BackgroundSyncService::SyncAsync() { return Sync(state_); }

Task<> BackgroundSyncService::RunSyncAsync() { return RunSync(state_); }

Task<> BackgroundSyncService::RunSync(std::shared_ptr<State> state) {
  co_await Sync(std::move(state)).ResumeOffMain();
}

Task<> BackgroundSyncService::Sync(std::shared_ptr<State> state) {
  SyncLog()->Info(fmt::format("Background synchronisation at {}",
                              platform::core::FormatDateTime(platform::core::DateTime::Now())));
  std::exception_ptr failure;
  try {
    // Without a workspace the run ends here: no finished event is raised and nothing is reported
    // as a failure.
    if (!state->ShellState->HasWorkspace()) {
      SyncLog()->Info("No workspace is open; nothing to synchronise");
      co_return;
    }
    const auto coordinator = platform::locator::Locator::Current().GetService<SyncCoordinator>();
    if (!coordinator) {
      // Thrown inside the try block, so a missing registration is reported in the same way as a
      // failed command.
      throw platform::core::InvalidOperationError("No synchronisation coordinator is registered.");
    }
    // Whether the run finished does not matter here: either way it has ended.
    static_cast<void>(co_await coordinator->SyncCommand()->Execute().Start().ResumeOffMain());
    // Still inside the try block, so an exception that leaves Raise is reported as a failed
    // synchronisation too.
    state->Finished.Raise(platform::core::EventArgs::Empty);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) ReportFailure(failure);
}

std::string BackgroundSyncService::StackTail(const std::exception_ptr& failure) {
  try {
    // An exception_ptr cannot be inspected directly, so it is thrown again to find its type; only
    // an Error brings a stack text. The pointer must not be null, as rethrowing a null one is
    // undefined.
    std::rethrow_exception(failure);
  } catch (const platform::core::Error& error) {
    return StackTail(error.StackText());
  } catch (...) {
    return {};
  }
}

std::string BackgroundSyncService::StackTail(std::string_view stackText) {
  // With a limit of 63, a text of 100 bytes is cut at 37 and keeps its last 63, while one of 63 or
  // fewer is returned whole. Without the size check the unsigned subtraction would wrap for a
  // short text, and substr would throw.
  return std::string(stackText.substr(
      stackText.size() > StackTailLength ? stackText.size() - StackTailLength : 0));
}

}  // namespace velkaro
