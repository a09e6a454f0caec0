/*
 * Records stopwatch readings under names and renders them, with the time between neighbours, as
 * one line.
 */
#include "platform/core/StepTimer.h"

#include <fmt/format.h>

namespace platform::core {

StepTimer StepTimer::StartNew() {
  StepTimer timer;
  timer.Start();
  return timer;
}

void StepTimer::AddMark(std::string name) { marks_.push_back({std::move(name), Elapsed()}); }

std::string StepTimer::ResultText() const {
  std::string text;
  TimeSpan previous;
  for (const Mark& mark : marks_) {
    if (!text.empty()) text += ", ";
    text += fmt::format("{} {:.1f} ms (+{:.1f} ms)", mark.Name, mark.Elapsed.TotalMilliseconds(),
                        (mark.Elapsed - previous).TotalMilliseconds());
    previous = mark.Elapsed;
  }
  if (!text.empty()) text += "; ";
  // The total is read now, so on a running timer it also covers the time since the last mark.
  return text + fmt::format("total {:.1f} ms", Elapsed().TotalMilliseconds());
}

}  // namespace platform::core
