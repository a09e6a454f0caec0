/*
 * Forwards a page's build and display steps to a load timer, and times the build separately for
 * the log.
 */
#include "util/PageTracker.h"

#include <utility>

#include "platform/locator/Locator.h"

namespace velkaro {

// name_ is declared before timer_, so it copies the name before the move empties it; keep that
// order.
PageTracker::PageTracker(std::string name) : name_(name), timer_(std::move(name)) {}

void PageTracker::Begin() {
  build_.Restart();
  timer_.StartPhase();
}

void PageTracker::End() { timer_.StopPhase(); }

void PageTracker::Complete() {
  build_.Stop();
  platform::locator::Locator::Current().GetLogger<PageTracker>()->Debug(
      name_ + " was built in " + std::to_string(build_.ElapsedMilliseconds()) + " ms.");
}

void PageTracker::Appearing(int32_t complete) { timer_.FirstResultShown(complete != 0); }

void PageTracker::Disappearing() { timer_.ReportDisplayTime(); }

void PageTracker::Count(int32_t itemCount) { timer_.LoadCompleted(itemCount); }

}  // namespace velkaro
