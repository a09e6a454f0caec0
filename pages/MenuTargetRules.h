#pragma once

#include <optional>
#include <string>

namespace velkaro {

// What the menu does with the pending notification target, checked in this order:
//  1. none says only that the dashboard has handled the target, and changes nothing, not even a
//     kept target;
//  2. while a navigation runs, the target is kept for its end, shown or hidden, and checked
//     again there; a later one replaces it. The launcher's loading page hides the menu a turn
//     after the tap, and the dashboard, which takes the category targets meanwhile, would have
//     the launcher left over its list;
//  3. a hidden menu, also one whose root page was replaced, leaves the target pending: the menu
//     shown next takes it from the replay;
//  4. any other target is carried out.
// Main thread.
class MenuTargetRules final {
 public:
  enum class Step { Ignore, Keep, Leave, CarryOut };

  // A target that comes to the menu.
  Step Arrive(const std::optional<std::string>& target, bool navigating, bool shown);
  // The system alerts' target once its pop has ended, before it opens the launcher: a tap
  // during the pop took the navigation, and a target kept since then is the later one.
  Step Popped(const std::string& target, bool navigating, bool shown);
  // The target kept for the navigation that ends now, taken.
  std::optional<std::string> TakeKept();

 private:
  static Step Check(bool navigating, bool shown);

  std::optional<std::string> kept_;
};

}  // namespace velkaro
