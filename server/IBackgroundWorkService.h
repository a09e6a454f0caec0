#pragma once

#include "platform/async/Task.h"
#include "platform/core/Event.h"
#include "server/DeferralEventArgs.h"

namespace velkaro {

// The one trigger of the app's background work: the background fetch and regained connectivity
// raise WorkRequested, whose handlers add the tasks of their work.
class IBackgroundWorkService {
 public:
  virtual ~IBackgroundWorkService() = default;

  virtual platform::core::Event<DeferralEventArgs>& WorkRequested() = 0;
  // Raises WorkRequested and completes once every added task has; fails with the first failure
  // among them, after all have ended. Never needs the main thread, so the main thread may block
  // on it.
  virtual platform::async::Task<> RunAsync() = 0;
};

}  // namespace velkaro
