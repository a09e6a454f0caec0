#pragma once

#include <optional>

#include "platform/rx/IScheduler.h"
#include "platform/rx/Observable.h"

namespace platform::rx {

// How a command decides whether it can execute and where it reports.
struct CommandOptions {
  // The command can execute while the latest value of this is true and no execution runs;
  // without one, whenever no execution runs.
  std::optional<Observable<bool>> CanExecute = std::nullopt;
  // Where results, failures and the executing state are delivered; the main thread when null.
  SchedulerPtr OutputScheduler = nullptr;
};

}  // namespace platform::rx
