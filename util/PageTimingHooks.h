#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/core/Connection.h"
#include "platform/ui/PageEvents.h"
#include "util/LoadTimer.h"

namespace velkaro {

// Reports a page's showing through its load timer: each appearance as a complete load, each
// disappearance as the time shown. The page's handlers own the hooks; once the page is gone for
// good the hooks drop them, and so themselves.
class PageTimingHooks final {
 public:
  explicit PageTimingHooks(std::string timerName) : timer_(std::move(timerName)) {}

  LoadTimer& Timer() { return timer_; }

  // Adds the handlers for appearing, disappearing and removal, in this order.
  static void Attach(const std::shared_ptr<PageTimingHooks>& hooks,
                     platform::ui::IPageLifecycle& page);

  void OnPageAppearing();
  void OnPageDisappearing();
  // Removes the three handlers, in the order they were added; may run inside the removal.
  void DetachHooks();

 private:
  LoadTimer timer_;
  platform::core::Connection appearing_;
  platform::core::Connection disappearing_;
  platform::core::Connection removed_;
};

}  // namespace velkaro
