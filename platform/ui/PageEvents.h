#pragma once

#include "platform/core/Event.h"

namespace platform::ui {

class Page;

struct PageEventArgs {
  Page* Sender;
};

// The life-cycle events of a page that code outside the page follows: shown, hidden, and gone
// for good (popped, removed, or dropped with the main page it belonged to; raised once).
class IPageLifecycle {
 public:
  virtual ~IPageLifecycle() = default;
  virtual core::Event<PageEventArgs>& Appearing() = 0;
  virtual core::Event<PageEventArgs>& Disappearing() = 0;
  virtual core::Event<PageEventArgs>& Removed() = 0;
};

}  // namespace platform::ui
