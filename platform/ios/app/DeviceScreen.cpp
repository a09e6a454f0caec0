/*
 * Plays a user's gestures on the running app's window by finding elements through its harness and
 * acting on them. Gestures run inside Act, which refreshes the layout before and after, so each
 * one searches a current screen and leaves a current one. Those aimed at an element first go
 * through ReachFirst, which scrolls when needed and decides between Done, NotFound and OffScreen.
 * Waiting, reading, turning and screenshots go straight to Current. No window is kept between
 * calls: Current asks for it each time and throws when there is none.
 */
#include "platform/ios/app/DeviceScreen.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/core/Error.h"
#include "platform/core/TypeName.h"
#include "platform/dialogs/DialogService.h"
#include "platform/ios/app/ShownContent.h"
#include "platform/ui/CarouselPage.h"
#include "platform/ui/Entry.h"
#include "platform/ui/InputView.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageDialogQueue.h"
#include "platform/ui/Picker.h"
#include "platform/ui/ScreenReach.h"

namespace platform::ios {
namespace {

using Found = std::vector<std::shared_ptr<ui::Element>>;

// A gesture the harness refuses counts as NotFound, so OffScreen is left for elements that exist
// but cannot be brought into view.
ScreenAction DoneIf(bool done) { return done ? ScreenAction::Done : ScreenAction::NotFound; }

// Element is set exactly when Result is Done, so callers test the pointer and otherwise pass
// Result on. The shared pointer keeps the element alive during the gesture.
struct Reach {
  ScreenAction Result;
  // What the window shows, when the result is done.
  std::shared_ptr<ui::Element> Element;
};

// The first element the search finds that the window shows. When none of them shows, the
// first is scrolled into view as a user would, and the search runs again on what then shows.
Reach ReachFirst(ui::Harness& harness, const std::function<Found()>& search) {
  const Found found = search();
  if (found.empty()) return {ScreenAction::NotFound, nullptr};
  const ui::Size window = harness.WindowSize();
  if (auto shown = ui::ScreenReach::FirstShown(found, window)) {
    return {ScreenAction::Done, std::move(shown)};
  }
  // The search is repeated after the idle run because scrolling can change which elements exist,
  // as with the cells of a recycled list; the earlier results may no longer be what the window
  // shows.
  ui::ScreenReach::ScrollIntoView(*found.front());
  harness.RunUntilIdle();
  if (auto shown = ui::ScreenReach::FirstShown(search(), window)) {
    return {ScreenAction::Done, std::move(shown)};
  }
  return {ScreenAction::OffScreen, nullptr};
}

// The element registered under the name, when it is a View.
template <class View>
std::function<Found()> Named(const ui::Harness& harness, std::string_view name) {
  // Holds the harness by reference and the name as a view, so the search must not outlive the
  // caller's arguments. An element of another type yields an empty result, which is what makes the
  // static_casts in Pick and PullToRefresh valid.
  return [&harness, name] {
    auto element = harness.FindByName(name);
    return dynamic_cast<View*>(element.get()) != nullptr ? Found{std::move(element)} : Found{};
  };
}

}  // namespace

Window& DeviceScreen::Current() const {
  // Checked before window_ is called, so the callback never runs on another thread.
  if (!async::MainLoop::IsMainThread()) {
    throw core::InvalidOperationError("The device is driven from the main thread.");
  }
  Window* window = window_ ? window_() : nullptr;
  if (window == nullptr) throw core::InvalidOperationError("The app is not running.");
  return *window;
}

ScreenAction DeviceScreen::TapByName(std::string_view name) {
  return Act([name](ui::Harness& harness) {
    const Reach reach = ReachFirst(harness, Named<ui::Element>(harness, name));
    return reach.Element ? DoneIf(harness.Tap(*reach.Element)) : reach.Result;
  });
}

ScreenAction DeviceScreen::TapByText(std::string_view text) {
  return Act([text](ui::Harness& harness) {
    const Reach reach = ReachFirst(harness, [&] { return harness.FindAllByText(text); });
    if (reach.Element) {
      // The row is tapped only when the element itself takes no tap, so one call never does both.
      return DoneIf(harness.Tap(*reach.Element) || harness.TapRowOf(*reach.Element));
    }
    // Reached both when no element has the text and when one has it but stays off screen; without
    // a bar item, the search's own result tells which.
    return harness.TapToolbarItem(text) ? ScreenAction::Done : reach.Result;
  });
}

ScreenAction DeviceScreen::TapRow(std::string_view name, std::size_t index) {
  return Act([name, index](ui::Harness& harness) {
    // Owns the list while the raw pointer below is in use.
    const auto found = harness.FindByName(name);
    auto* list = dynamic_cast<ui::ListView*>(found.get());
    if (list == nullptr || index >= list->Items().size()) return ScreenAction::NotFound;
    const auto row = [list, index] {
      const auto cell = list->CellForItem(index);
      return cell ? Found{cell} : Found{};
    };
    // A recycled list has cells only for the rows about its window.
    if (row().empty()) list->ScrollTo(index);
    // The index is already known to be valid, so a row without a cell is reported as OffScreen
    // too, not as NotFound.
    if (!ReachFirst(harness, row).Element) return ScreenAction::OffScreen;
    harness.TapRow(*list, index);
    return ScreenAction::Done;
  });
}

ScreenAction DeviceScreen::Pick(std::string_view name, std::string_view text) {
  return Act([name, text](ui::Harness& harness) {
    const Reach reach = ReachFirst(harness, Named<ui::Picker>(harness, name));
    if (!reach.Element) return reach.Result;
    auto& picker = static_cast<ui::Picker&>(*reach.Element);
    // A disabled picker gives NotFound without being touched.
    return DoneIf(picker.IsEnabled() && harness.Pick(picker, text));
  });
}

bool DeviceScreen::SelectTab(std::string_view title) {
  return Act([title](ui::Harness& harness) { return harness.SelectTab(title); });
}

bool DeviceScreen::OpenMenu() {
  return Act([](ui::Harness& harness) { return harness.TapMenuButton(); });
}

bool DeviceScreen::TapAt(ui::Point point) {
  return Act([point](ui::Harness& harness) { return harness.TapAt(point); });
}

bool DeviceScreen::Type(std::string_view text) {
  return Act([text](ui::Harness& harness) {
    // The keyboard goes with the page of the focused view.
    const auto shown = harness.ShownElements();
    // The focused view is not asked of this harness, so it may lie on a page that is no longer
    // shown; typing is then refused.
    const bool focusShown = std::any_of(shown.begin(), shown.end(), [](const auto& element) {
      return element.get() == ui::InputView::FocusedView();
    });
    return focusShown && harness.Type(text);
  });
}

bool DeviceScreen::TypingIsHidden() {
  // Called only for its checks: it throws off the main thread or without a running app.
  Current();
  const auto* entry = dynamic_cast<const ui::Entry*>(ui::InputView::FocusedView());
  return entry != nullptr && entry->IsPassword();
}

bool DeviceScreen::AnswerDialog(std::string_view text) {
  return Act([text](ui::Harness& harness) {
    // While a page dialog is queued it takes the answer, and a text that fails there is not tried
    // on the sheet.
    if (ui::PageDialogQueue::Instance().Front()) return harness.AnswerDialog(text);
    return dialogs::DialogService::Instance().ChooseSheetOption(std::string(text));
  });
}

bool DeviceScreen::Swipe(bool toNext) {
  return Act([toNext](ui::Harness& harness) {
    for (const auto& page : harness.VisiblePages()) {
      if (auto* carousel = dynamic_cast<ui::CarouselPage*>(page.get())) {
        const int before = carousel->Position();
        harness.Swipe(*carousel, toNext);
        // Success is judged by movement: a swipe that starts at position 2 and ends there returns
        // false.
        return carousel->Position() != before;
      }
    }
    return false;
  });
}

ScreenAction DeviceScreen::PullToRefresh(std::string_view name) {
  return Act([name](ui::Harness& harness) {
    const Reach reach = ReachFirst(harness, Named<ui::ListView>(harness, name));
    return reach.Element ? DoneIf(harness.PullToRefresh(static_cast<ui::ListView&>(*reach.Element)))
                         : reach.Result;
  });
}

bool DeviceScreen::GoBack() {
  return Act([](ui::Harness& harness) { return harness.RequestBack(); });
}

bool DeviceScreen::WaitUntil(const std::function<bool(const ui::Harness&)>& holds,
                             core::TimeSpan limit) {
  // A tick is 100 ns, so ten make a microsecond: 30 s is 300,000,000 ticks, or 30,000,000
  // microseconds.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::microseconds(limit.Ticks() / 10);
  for (;;) {
    // Fetched anew each round, since the work run below may end the app; Current then throws
    // instead of leaving a stale reference.
    Window& window = Current();
    window.Refresh();
    // Tested before the deadline, so even a zero limit checks the condition once.
    if (holds(window.Harness())) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Wakes as soon as another thread posts what it has finished.
    async::MainLoop::Instance().RunFor(core::TimeSpan::FromMilliseconds(1));
  }
}

std::string DeviceScreen::ShownPagesText() {
  std::string text;
  for (const auto& page : Current().Harness().ShownPages()) {
    if (!text.empty()) text += " > ";
    // Through a reference, typeid gives the page's actual class rather than ui::Page.
    const ui::Page& shown = *page;
    text += shown.Title().empty() ? core::DemangledName(typeid(shown)) : shown.Title();
  }
  return text.empty() ? "no page" : text;
}

boost::json::object DeviceScreen::Shown() {
  Window& window = Current();
  window.Refresh();
  return ShownContent(window.Harness());
}

void DeviceScreen::Turn() {
  Window& window = Current();
  const ui::Size size = window.ScreenSize();
  // Width and height swap, so 390 by 844 becomes 844 by 390, and a second call restores it.
  window.SetScreenSize({size.Height, size.Width});
}

void DeviceScreen::Screenshot(const std::filesystem::path& path) { Current().Screenshot(path); }

}  // namespace platform::ios
