#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/TimeSpan.h"

namespace platform::core {

class IClock;

// Measures elapsed time on the current clock's monotonic time, adding up every interval between a
// start and a stop. Not thread-safe.
class Stopwatch {
 public:
  static Stopwatch StartNew();

  // Starting a running watch or stopping a stopped one changes nothing.
  void Start();
  void Stop();
  // Stops and clears the elapsed time.
  void Reset();
  // Clears the elapsed time and starts again.
  void Restart();

  bool IsRunning() const { return clock_ != nullptr; }
  TimeSpan Elapsed() const;
  // Whole milliseconds, truncated.
  int64_t ElapsedMilliseconds() const;

 private:
  // The clock of the running interval, kept so one interval is never measured on two clocks.
  std::shared_ptr<const IClock> clock_;
  TimeSpan startedAt_;
  TimeSpan accumulated_;
};

}  // namespace platform::core
