/*
 * Answers the notification centre's callbacks, running each completion before returning. A
 * response is matched by action identifier against NotificationActions::All, and the target of the
 * match goes to the app delegate.
 */
#include "shell/NotificationDelegate.h"

#include "util/NotificationActions.h"

namespace velkaro {

AppDelegate::NotificationDelegate::NotificationDelegate(std::weak_ptr<AppDelegate> appDelegate)
    : appDelegate_(std::move(appDelegate)) {}

void AppDelegate::NotificationDelegate::WillPresentNotification(
    platform::ios::NotificationCenter&, const platform::ios::Notification&,
    std::function<void(int options)> completion) {
  using platform::ios::PresentationOptions;
  completion(PresentationOptions::Badge | PresentationOptions::Sound | PresentationOptions::Alert);
}

void AppDelegate::NotificationDelegate::DidReceiveNotificationResponse(
    platform::ios::NotificationCenter&, const platform::ios::NotificationResponse& response,
    std::function<void()> completion) {
  for (const NotificationActions::Action& action : NotificationActions::All) {
    if (response.ActionIdentifier != action.Identifier) continue;
    // The lock keeps the app delegate alive through the call; if it is already gone, the choice is
    // dropped.
    if (auto appDelegate = appDelegate_.lock()) {
      appDelegate->HandleNotificationAction(std::string(action.Target));
    }
    break;
  }
  // Runs for an unmatched identifier too, so the default tap and the dismissal still complete.
  completion();
}

}  // namespace velkaro
