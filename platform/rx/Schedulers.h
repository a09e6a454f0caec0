#pragma once

#include "platform/rx/IScheduler.h"

namespace platform::rx {

// The process's schedulers. The main-thread and default-timer schedulers can be replaced, for
// tests; setting null restores the real one.
class Schedulers {
 public:
  // Runs work at once on the calling thread.
  static SchedulerPtr Immediate();
  static SchedulerPtr MainThread();
  static SchedulerPtr TaskPool();
  static SchedulerPtr DefaultTimer();

  static void SetMainThread(SchedulerPtr scheduler);
  static void SetDefaultTimer(SchedulerPtr scheduler);
};

}  // namespace platform::rx
