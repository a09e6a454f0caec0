#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/StepTimer.h"

namespace velkaro {

// A stopwatch, created stopped, with labelled marks of the time elapsed at each.
class TimingLog : public platform::core::StepTimer {
 public:
  static constexpr std::string_view TimingHeaderText =
      "Timing (step, since previous, since start):";
  // The label padded to the longest, the time since the previous mark, the time since the start.
  static constexpr std::string_view TimingLineFormat = "{0} {1} {2}";

  static TimingLog StartNew();

  void Mark(std::string label) { AddMark(std::move(label)); }
};

// The header, then one line per mark; the first mark counts from zero.
void WriteTimingLog(const std::function<void(std::string_view)>& sink, const TimingLog& log);

}  // namespace velkaro
