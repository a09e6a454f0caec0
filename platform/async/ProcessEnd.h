#pragma once

#include <functional>

#include "platform/core/TimeSpan.h"

namespace platform::async {

// How a program ends, one rule for the whole process: its work stops before its statics go, so
// that no pool, timer or transfer thread still runs while they are destroyed, and the exit, leak
// check included, runs as for any program.
class ProcessEnd {
 public:
  // A step of a process-wide worker above this library (a transport) that ends what it runs;
  // End takes the steps in the order registered. Any thread, any time before End.
  static void AtEnd(std::function<void()> step);

  // On the main thread: runs the main loop until it and every pool are idle (the work in
  // flight finishes, the stores' writes with it); false when work still ran at the limit. The
  // work may go on after.
  static bool Settle(core::TimeSpan limit);

  // On the main thread, once, before main returns: settles, stops the timers, takes the
  // registered steps, settles once more, then stops every pool (see ThreadPool::StopAll). Each
  // wait gives up at the limit; false when work still ran at the end.
  static bool End(core::TimeSpan limit);
};

}  // namespace platform::async
