#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/core/Event.h"
#include "platform/core/EventArgs.h"
#include "server/DeferralEventArgs.h"
#include "server/IBackgroundSyncService.h"
#include "server/IBackgroundWorkService.h"
#include "server/IShellStateService.h"

namespace velkaro {

// Adds a run of the synchronisation coordinator's SyncCommand to every request for background
// work while a workspace is open. A failed run is reported to analytics and logged; it never
// reaches the background work.
class BackgroundSyncService final : public IBackgroundSyncService {
 public:
  static constexpr std::string_view FailureEvent = "BackgroundSyncFailed";
  static constexpr std::string_view FailureTypeKey = "ErrorType";
  static constexpr std::string_view FailureStackKey = "StackTail";
  static constexpr std::size_t StackTailLength = 63;

  // workService is not kept: the service only hooks its event.
  BackgroundSyncService(std::shared_ptr<IBackgroundWorkService> workService,
                        std::shared_ptr<IShellStateService> shellState);

  // Raised on a pool thread after every run whose execution did not fail, also one that did not
  // finish. It tells that a run ended, not that it succeeded.
  platform::core::Event<platform::core::EventArgs>& BackgroundSyncFinished() override;

  void OnWorkRequested(const DeferralEventArgs& args);
  // One guarded run; never fails.
  platform::async::Task<> SyncAsync();
  platform::async::Task<> RunSyncAsync();

  // The end of the failure's stack text that analytics gets; empty for a failure that carries
  // none.
  static std::string StackTail(const std::exception_ptr& failure);
  static std::string StackTail(std::string_view stackText);

 private:
  struct State;

  static platform::async::Task<> Sync(std::shared_ptr<State> state);
  static platform::async::Task<> RunSync(std::shared_ptr<State> state);

  // Shared with the running work, which may outlive the service.
  std::shared_ptr<State> state_;
  platform::core::Connection workRequested_;
};

}  // namespace velkaro
