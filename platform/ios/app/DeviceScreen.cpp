#include "platform/ios/app/DeviceScreen.h"

#include <chrono>
#include <string>
#include <typeinfo>

#include "platform/async/MainLoop.h"
#include "platform/core/Error.h"
#include "platform/core/TypeName.h"
#include "platform/dialogs/DialogService.h"
#include "platform/ios/app/ShownContent.h"
#include "platform/ui/CarouselPage.h"
#include "platform/ui/Entry.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Page.h"
#include "platform/ui/PageDialogQueue.h"
#include "platform/ui/Picker.h"

namespace platform::ios {

Window& DeviceScreen::Current() const {
  if (!async::MainLoop::IsMainThread()) {
    throw core::InvalidOperationError("The device is driven from the main thread.");
  }
  Window* window = window_ ? window_() : nullptr;
  if (window == nullptr) throw core::InvalidOperationError("The app is not running.");
  return *window;
}

bool DeviceScreen::Act(const std::function<bool(ui::Harness&)>& action) {
  Window& window = Current();
  window.Refresh();
  const bool done = action(window.Harness());
  window.Refresh();
  return done;
}

bool DeviceScreen::TapByName(std::string_view name) {
  return Act([name](ui::Harness& harness) {
    const auto element = harness.FindByName(name);
    return element && harness.Tap(*element);
  });
}

bool DeviceScreen::TapByText(std::string_view text) {
  return Act([text](ui::Harness& harness) {
    if (const auto element = harness.FindByText(text)) {
      return harness.Tap(*element) || harness.TapRowOf(*element);
    }
    return harness.TapToolbarItem(text);
  });
}

bool DeviceScreen::TapRow(std::string_view name, std::size_t index) {
  return Act([name, index](ui::Harness& harness) {
    auto* list = dynamic_cast<ui::ListView*>(harness.FindByName(name).get());
    if (list == nullptr || index >= list->Items().size()) return false;
    harness.TapRow(*list, index);
    return true;
  });
}

bool DeviceScreen::Pick(std::string_view name, std::string_view text) {
  return Act([name, text](ui::Harness& harness) {
    auto* picker = dynamic_cast<ui::Picker*>(harness.FindByName(name).get());
    return picker != nullptr && picker->IsEnabled() && harness.Pick(*picker, text);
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
  return Act([text](ui::Harness& harness) { return harness.Type(text); });
}

bool DeviceScreen::TypingIsHidden() {
  Current();
  const auto* entry = dynamic_cast<const ui::Entry*>(ui::InputView::FocusedView());
  return entry != nullptr && entry->IsPassword();
}

bool DeviceScreen::AnswerDialog(std::string_view text) {
  return Act([text](ui::Harness& harness) {
    if (ui::PageDialogQueue::Instance().Front()) return harness.AnswerDialog(text);
    return dialogs::DialogService::Instance().ChooseSheetOption(std::string(text));
  });
}

bool DeviceScreen::Swipe(bool toNext) {
  return Act([toNext](ui::Harness& harness) {
    for (const auto& page : harness.ShownPages()) {
      if (auto* carousel = dynamic_cast<ui::CarouselPage*>(page.get())) {
        const int before = carousel->Position();
        harness.Swipe(*carousel, toNext);
        return carousel->Position() != before;
      }
    }
    return false;
  });
}

bool DeviceScreen::PullToRefresh(std::string_view name) {
  return Act([name](ui::Harness& harness) {
    const auto element = harness.FindByName(name);
    auto* list = dynamic_cast<ui::ListView*>(element.get());
    return list != nullptr && harness.PullToRefresh(*list);
  });
}

bool DeviceScreen::GoBack() {
  return Act([](ui::Harness& harness) { return harness.RequestBack(); });
}

bool DeviceScreen::WaitUntil(const std::function<bool(const ui::Harness&)>& holds,
                             core::TimeSpan limit) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::microseconds(limit.Ticks() / 10);
  for (;;) {
    Window& window = Current();
    window.Refresh();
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
  window.SetScreenSize({size.Height, size.Width});
}

void DeviceScreen::Screenshot(const std::filesystem::path& path) { Current().Screenshot(path); }

}  // namespace platform::ios
