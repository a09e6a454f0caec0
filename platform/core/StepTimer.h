#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Stopwatch.h"
#include "platform/core/TimeSpan.h"

namespace platform::core {

// Times a sequence of steps: each named mark records the time since the start, and the result
// text lists the marks with the time each step took, for a log line.
class StepTimer {
 public:
  struct Mark {
    std::string Name;
    TimeSpan Elapsed;
  };

  static StepTimer StartNew();

  void Start() { watch_.Start(); }
  void Stop() { watch_.Stop(); }
  // Stops and clears the elapsed time; the marks stay.
  void Reset() { watch_.Reset(); }
  bool IsRunning() const { return watch_.IsRunning(); }
  void AddMark(std::string name);

  const std::vector<Mark>& Marks() const { return marks_; }
  void SetMarks(std::vector<Mark> marks) { marks_ = std::move(marks); }
  TimeSpan Elapsed() const { return watch_.Elapsed(); }
  // Whole milliseconds, truncated.
  int64_t ElapsedMilliseconds() const { return watch_.ElapsedMilliseconds(); }
  // "first 1.2 ms (+1.2 ms), second 5.0 ms (+3.8 ms); total 6.1 ms"
  std::string ResultText() const;

 private:
  Stopwatch watch_;
  std::vector<Mark> marks_;
};

}  // namespace platform::core
