/*
 * Decides what becomes of a notification target from two flags and the one kept target, and leaves
 * carrying out the step to the caller. Arrive and Popped share Check and differ in how they fill
 * the kept target.
 */
#include "pages/MenuTargetRules.h"

#include <utility>

namespace velkaro {

MenuTargetRules::Step MenuTargetRules::Arrive(const std::optional<std::string>& target,
                                              bool navigating, bool shown) {
  if (!target) return Step::Ignore;
  const Step step = Check(navigating, shown);
  // While a navigation runs, target A followed by target B leaves B kept.
  if (step == Step::Keep) kept_ = target;
  return step;
}

MenuTargetRules::Step MenuTargetRules::Popped(const std::string& target, bool navigating,
                                              bool shown) {
  const Step step = Check(navigating, shown);
  if (step == Step::Keep && !kept_) kept_ = target;
  return step;
}

std::optional<std::string> MenuTargetRules::TakeKept() {
  // Reading empties the slot, so a second call gives nothing until another target is kept.
  return std::exchange(kept_, std::nullopt);
}

// Keeping comes before leaving: a navigation hides the menu itself.
MenuTargetRules::Step MenuTargetRules::Check(bool navigating, bool shown) {
  if (navigating) return Step::Keep;
  if (!shown) return Step::Leave;
  return Step::CarryOut;
}

}  // namespace velkaro
