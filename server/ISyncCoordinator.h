#pragma once

#include <memory>

#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"

namespace velkaro {

// What the lists use of the synchronisation: the command that runs one, and the signal after
// each finished run.
class ISyncCoordinator {
 public:
  using Command = platform::rx::ReactiveCommand<platform::rx::Unit, bool>;

  virtual ~ISyncCoordinator() = default;

  // Runs one synchronisation and gives whether it finished.
  virtual const std::shared_ptr<Command>& SyncCommand() const = 0;
  // The same after forgetting the start date, so that everything is downloaded again.
  virtual const std::shared_ptr<Command>& FullSyncCommand() const = 0;
  // Emits once after every finished run, on the pool thread that finished it.
  virtual const platform::rx::Subject<platform::rx::Unit>& SyncCompleted() const = 0;
};

}  // namespace velkaro
