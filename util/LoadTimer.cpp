/*
 * Collects a load's times from three stopwatches and sends them as telemetry events. The first
 * result and the completion may arrive in either order; whichever comes second sends the load
 * event.
 */
#include "util/LoadTimer.h"

#include <memory>
#include <utility>

#include "platform/core/Format.h"
#include "platform/locator/Locator.h"
#include "util/TelemetryService.h"
#include "util/ValueFormats.h"

namespace velkaro {

namespace {

std::string Text(int64_t value) { return platform::core::Format(DetailValueFormat, {value}); }

void Send(std::string name, platform::telemetry::TelemetryProperties properties) {
  // Looked up on each send; without a service the event is logged and dropped, and the caller
  // carries on.
  const auto telemetry = platform::locator::Locator::Current().GetService<TelemetryService>();
  if (!telemetry) {
    platform::locator::Locator::Current().GetLogger<LoadTimer>()->Debug(
        "No telemetry service is registered; the timing is dropped.");
    return;
  }
  telemetry->TrackEvent(std::move(name), std::move(properties));
}

}  // namespace

LoadTimer::LoadTimer(std::string name) : name_(std::move(name)) {}

void LoadTimer::StartPhase() { phaseWatch_.Start(); }

void LoadTimer::StopPhase() { phaseWatch_.Stop(); }

void LoadTimer::FirstResultShown(bool complete) {
  // Calls at 120 ms and 900 ms both leave 120 here.
  if (!firstResultMilliseconds_) firstResultMilliseconds_ = totalWatch_.ElapsedMilliseconds();
  if (complete) {
    SendLoadEvent(*firstResultMilliseconds_, std::string(NoCountText));
    totalWatch_.Stop();
  } else if (completedMilliseconds_) {
    // The load finished before anything was shown: completed at 80 ms, shown at 120 ms, both times
    // go out now.
    SendLoadEvent(*completedMilliseconds_, Text(itemCount_));
  }
  displayWatch_.Restart();
}

void LoadTimer::LoadCompleted(int32_t itemCount) {
  completedMilliseconds_ = totalWatch_.ElapsedMilliseconds();
  itemCount_ = itemCount;
  // Without a first result the event waits for FirstResultShown, since SendLoadEvent dereferences
  // that time.
  if (firstResultMilliseconds_) {
    SendLoadEvent(*completedMilliseconds_, Text(itemCount_));
  }
}

void LoadTimer::ReportDisplayTime() {
  // Stopped before reading; the next FirstResultShown restarts it from zero.
  displayWatch_.Stop();
  Send(std::string(DisplayEventPrefix) + name_,
       {{std::string(DisplayTimeKey), Text(displayWatch_.ElapsedMilliseconds())}});
}

void LoadTimer::SendLoadEvent(int64_t completed, std::string itemCount) const {
  Send(std::string(LoadEventPrefix) + name_,
       {{std::string(PhaseTimeKey), Text(phaseWatch_.ElapsedMilliseconds())},
        {std::string(FirstResultTimeKey), Text(*firstResultMilliseconds_)},
        {std::string(CompletedTimeKey), Text(completed)},
        {std::string(ItemCountKey), std::move(itemCount)}});
}

}  // namespace velkaro
