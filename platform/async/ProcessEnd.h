#pragma once

#include <functional>

#include "platform/core/TimeSpan.h"

namespace platform::async {

// How a program ends, one rule for the whole process. Once its own input is over, it starts no
// new work and waits for nobody outside: what waits on a server or on the user is ended first, and
// only what is left to do here finishes. Its work stops before its statics go, so that no pool,
// timer or transfer thread still runs while they are destroyed, and the exit, leak check
// included, runs as for any program.
class ProcessEnd {
 public:
  // A step of a process-wide worker above this library (a transport, the dialogs) that ends what
  // it runs: it cancels its transfers in flight, dismisses its open dialogs. Begin runs the steps
  // on the main thread, in the order registered. Any thread, any time; a step registered after
  // Begin runs at End.
  static void AtEnd(std::function<void()> step);

  // On the main thread, when the program's input is over (the last command of a script): from
  // now on HasBegun holds, the registered steps run, the timers stop (none fires any more), and
  // the main loop and the pools run until idle, so that what the steps ended finishes, the
  // stores' writes with it. Each later call runs the steps registered since and settles again.
  // False when work still ran at the limit.
  static bool Begin(core::TimeSpan limit);
  // True from Begin on, when the process starts no new work: what would start a transfer, a
  // synchronisation or a registration asks this first.
  static bool HasBegun();

  // On the main thread, once, before main returns: begins the end, if not yet, or runs what was
  // registered since, then stops every pool (see ThreadPool::StopAll). Each wait gives up at the
  // limit; false when work still ran at the end.
  static bool End(core::TimeSpan limit);
};

}  // namespace platform::async
