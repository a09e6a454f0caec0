/*
 * Listens to the pending target and raises a flag, read by TargetCame, when a later value holds a
 * target.
 */
#include "pages/NotificationTargetWatch.h"

#include <optional>
#include <string>

#include "util/INotificationTargetSource.h"

namespace velkaro {

NotificationTargetWatch::NotificationTargetWatch() {
  auto* source = CurrentNotificationTargetSource();
  // Without a source nothing is subscribed, and TargetCame stays false.
  if (!source) return;
  targets_ = source->PendingNotificationAction().Subscribe(
      [state = state_](const std::optional<std::string>& target) {
        // The exchange gives false for the first value alone, which therefore only marks the
        // replay.
        if (state->Replayed.exchange(true) && target) state->Came = true;
      });
}

}  // namespace velkaro
