#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Stopwatch.h"

namespace velkaro {

// Times one load of a screen or list and sends the timings to the app's telemetry service: one
// load event once both the first result and the completion are known, and a display-time event
// on request. Used from one thread.
class LoadTimer final {
 public:
  static constexpr std::string_view LoadEventPrefix = "Load_";
  static constexpr std::string_view DisplayEventPrefix = "Display_";
  static constexpr std::string_view PhaseTimeKey = "PhaseMs";
  static constexpr std::string_view FirstResultTimeKey = "FirstResultMs";
  static constexpr std::string_view CompletedTimeKey = "CompletedMs";
  static constexpr std::string_view ItemCountKey = "ItemCount";
  static constexpr std::string_view DisplayTimeKey = "DisplayMs";
  // The item count of a load whose first result was the whole result.
  static constexpr std::string_view NoCountText = "none";

  // The total time starts now.
  explicit LoadTimer(std::string name);

  // The phase time adds up every start-stop interval.
  void StartPhase();
  void StopPhase();
  // The first call's time is kept. A complete first result is the whole load: the event goes out
  // now, completed at the same time and without a count. Restarts the display time.
  void FirstResultShown(bool complete);
  void LoadCompleted(int32_t itemCount);
  void ReportDisplayTime();

 private:
  // Once the first result has been shown.
  void SendLoadEvent(int64_t completed, std::string itemCount) const;

  std::string name_;
  platform::core::Stopwatch phaseWatch_;
  platform::core::Stopwatch totalWatch_ = platform::core::Stopwatch::StartNew();
  platform::core::Stopwatch displayWatch_;
  // None until recorded: 0 ms is a time like any other.
  std::optional<int64_t> firstResultMilliseconds_;
  std::optional<int64_t> completedMilliseconds_;
  int32_t itemCount_ = 0;
};

}  // namespace velkaro
