/*
 * Ties a load timer to a page's events. The handlers hold the hooks and the hooks hold the
 * connections, a cycle that lasts until DetachHooks breaks it.
 */
#include "util/PageTimingHooks.h"

#include <utility>

namespace velkaro {

using platform::ui::PageEventArgs;

void PageTimingHooks::Attach(const std::shared_ptr<PageTimingHooks>& hooks,
                             platform::ui::IPageLifecycle& page) {
  // Each handler captures its own shared pointer, so the hooks outlive the caller's reference.
  hooks->appearing_ =
      page.Appearing().Subscribe([hooks](const PageEventArgs&) { hooks->OnPageAppearing(); });
  hooks->disappearing_ =
      page.Disappearing().Subscribe([hooks](const PageEventArgs&) { hooks->OnPageDisappearing(); });
  hooks->removed_ =
      page.Removed().Subscribe([hooks](const PageEventArgs&) { hooks->DetachHooks(); });
}

void PageTimingHooks::OnPageAppearing() { timer_.FirstResultShown(true); }

void PageTimingHooks::OnPageDisappearing() { timer_.ReportDisplayTime(); }

void PageTimingHooks::DetachHooks() {
  // Moved out first: dropping the last handler frees this object.
  platform::core::Connection appearing = std::move(appearing_);
  platform::core::Connection disappearing = std::move(disappearing_);
  platform::core::Connection removed = std::move(removed_);
  // From here on only locals are used, because a disconnect may destroy the object and its
  // members.
  appearing.Disconnect();
  disappearing.Disconnect();
  removed.Disconnect();
}

}  // namespace velkaro
