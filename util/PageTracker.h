#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Stopwatch.h"
#include "util/LoadTimer.h"

namespace velkaro {

// A page's usage tracker under the page's name: the steps of its build and its showings, sent as
// the timings of its load timer. Begin to End is the phase time, the making of the page's view
// model; Complete writes the time from Begin to the end of the build to the log; each Appearing
// is a first result shown, Count the load's completion with its item count, each Disappearing
// the time shown. Made just before Begin. Main thread.
class PageTracker final {
 public:
  explicit PageTracker(std::string name);

  void Begin();
  void End();
  void Complete();
  // With 1 the page is whole as it appears; with 0 its load reports through Count.
  void Appearing(int32_t complete);
  void Disappearing();
  void Count(int32_t itemCount);

 private:
  const std::string name_;
  LoadTimer timer_;
  platform::core::Stopwatch build_;
};

}  // namespace velkaro
