#include "platform/ios/app/DeviceScreen.h"

#include <string>

#include "platform/async/MainLoop.h"
#include "platform/core/Error.h"
#include "platform/dialogs/DialogService.h"
#include "platform/ui/CarouselPage.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageDialogQueue.h"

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
    if (const auto element = harness.FindByText(text)) return harness.Tap(*element);
    return harness.TapToolbarItem(text);
  });
}

bool DeviceScreen::TapAt(ui::Point point) {
  return Act([point](ui::Harness& harness) { return harness.TapAt(point); });
}

bool DeviceScreen::Type(std::string_view text) {
  return Act([text](ui::Harness& harness) { return harness.Type(text); });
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

void DeviceScreen::Screenshot(const std::filesystem::path& path) { Current().Screenshot(path); }

}  // namespace platform::ios
