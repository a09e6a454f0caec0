/*
 * Sums clock intervals: a set clock_ marks a running one, and Stop adds it to accumulated_ and
 * drops the clock.
 */
#include "platform/core/Stopwatch.h"

#include "platform/core/Clock.h"

namespace platform::core {

Stopwatch Stopwatch::StartNew() {
  Stopwatch watch;
  watch.Start();
  return watch;
}

void Stopwatch::Start() {
  if (IsRunning()) return;
  clock_ = CurrentClock();
  startedAt_ = clock_->Monotonic();
}

void Stopwatch::Stop() {
  if (!IsRunning()) return;
  accumulated_ += clock_->Monotonic() - startedAt_;
  clock_.reset();
}

void Stopwatch::Reset() {
  clock_.reset();
  accumulated_ = TimeSpan::Zero();
}

void Stopwatch::Restart() {
  // Reset must come first: it clears clock_, without which Start would return at once on a running
  // watch.
  Reset();
  Start();
}

TimeSpan Stopwatch::Elapsed() const {
  return IsRunning() ? accumulated_ + (clock_->Monotonic() - startedAt_) : accumulated_;
}

int64_t Stopwatch::ElapsedMilliseconds() const {
  return Elapsed().Ticks() / TimeSpan::TicksPerMillisecond;
}

}  // namespace platform::core
