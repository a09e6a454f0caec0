#pragma once

#include "platform/core/Event.h"
#include "platform/core/EventArgs.h"

namespace velkaro {

// What the lists use of the background synchronisation: that a run ended.
class IBackgroundSyncService {
 public:
  virtual ~IBackgroundSyncService() = default;

  // Raised on a pool thread after every run whose execution did not fail.
  virtual platform::core::Event<platform::core::EventArgs>& BackgroundSyncFinished() = 0;
};

}  // namespace velkaro
