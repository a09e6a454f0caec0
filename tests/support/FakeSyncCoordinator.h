#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Connection.h"
#include "platform/core/Event.h"
#include "platform/core/EventArgs.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "server/IBackgroundSyncService.h"
#include "server/ISyncCoordinator.h"

namespace velkaro::testing {

// A synchronisation whose runs last until the test finishes them, and whose completion signal
// the test sends.
class FakeSyncCoordinator final : public ISyncCoordinator {
 public:
  FakeSyncCoordinator();

  const std::shared_ptr<Command>& SyncCommand() const override { return command_; }
  // Its runs wait among the others.
  const std::shared_ptr<Command>& FullSyncCommand() const override { return fullCommand_; }
  const platform::rx::Subject<platform::rx::Unit>& SyncCompleted() const override {
    return completed_;
  }

  int Runs() const;
  int FullRuns() const;
  // Finishes the oldest running run, with the error or else with whether it finished.
  void FinishRun(std::exception_ptr error = nullptr, bool finished = true);

 private:
  std::shared_ptr<Command> MakeCommand(int& runs);

  std::shared_ptr<Command> command_;
  std::shared_ptr<Command> fullCommand_;
  // A failed run is the test's own doing: the real coordinator logs it.
  platform::core::Connection errors_;
  platform::core::Connection fullErrors_;
  platform::rx::Subject<platform::rx::Unit> completed_;
  mutable std::mutex mutex_;
  int runs_ = 0;
  int fullRuns_ = 0;
  std::vector<platform::async::TaskCompletionSource<bool>> running_;
};

// The background synchronisation's signal, raised by the test.
class FakeBackgroundSync final : public IBackgroundSyncService {
 public:
  platform::core::Event<platform::core::EventArgs>& BackgroundSyncFinished() override {
    return finished_;
  }

 private:
  platform::core::Event<platform::core::EventArgs> finished_;
};

}  // namespace velkaro::testing
