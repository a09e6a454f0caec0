#pragma once

#include <optional>
#include <string>

#include "platform/core/Color.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/ui/Application.h"
#include "util/INotificationTargetSource.h"

namespace velkaro::test {

// The application of the page tests: its resources hold the button styles that the shell gives
// the app's, in colours of the tests' own, and it keeps the pending notification target that the
// tests publish.
class TestApplication : public platform::ui::Application, public INotificationTargetSource {
 public:
  static inline const platform::core::Color KeyBackground =
      platform::core::Color::FromRgb(40, 90, 160);
  static inline const platform::core::Color SideKeyBackground =
      platform::core::Color::FromRgb(120, 120, 120);
  static inline const platform::core::Color KeyText = platform::core::Color::FromRgb(255, 255, 255);

  TestApplication();

  const platform::rx::BehaviorSubject<std::optional<std::string>>& PendingNotificationAction()
      const override {
    return pendingNotificationAction_;
  }

 private:
  platform::rx::BehaviorSubject<std::optional<std::string>> pendingNotificationAction_{
      std::nullopt};
};

}  // namespace velkaro::test
