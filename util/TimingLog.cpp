/*
 * Prints a stopwatch's marks as aligned text lines through a sink that the caller supplies.
 */
#include "util/TimingLog.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/Format.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/Utf8.h"

namespace velkaro {

using platform::core::TimeSpan;

TimingLog TimingLog::StartNew() {
  TimingLog log;
  log.Start();
  return log;
}

void WriteTimingLog(const std::function<void(std::string_view)>& sink, const TimingLog& log) {
  sink(TimingLog::TimingHeaderText);
  // A first pass finds the longest name in code points, so multi-byte characters do not widen the
  // column.
  std::size_t width = 0;
  for (const auto& mark : log.Marks()) {
    width = std::max(width, platform::core::CodePointCount(mark.Name));
  }
  TimeSpan previous;
  for (const auto& mark : log.Marks()) {
    // Names of 4 and 9 code points give a width of 9, so the first gets 5 spaces.
    const std::string label =
        mark.Name + std::string(width - platform::core::CodePointCount(mark.Name), ' ');
    sink(platform::core::Format(TimingLog::TimingLineFormat,
                                {label, mark.Elapsed - previous, mark.Elapsed}));
    previous = mark.Elapsed;
  }
}

}  // namespace velkaro
