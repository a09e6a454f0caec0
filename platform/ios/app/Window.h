#pragma once

#include <filesystem>
#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/Harness.h"

namespace platform::ui {
class Application;
}

namespace platform::ios {

// The device's window: it shows the loaded toolkit application's pages at the screen's size,
// gives every shown element its renderer as the platform makes native views for what is on
// screen, and is what a screenshot captures. Main thread only.
class Window {
 public:
  static constexpr ui::Size kDefaultSize{390, 844};

  explicit Window(ui::Size size = kDefaultSize) : size_(size) {}

  ui::Size ScreenSize() const { return size_; }
  void SetScreenSize(ui::Size size);

  // Shows the application's main page and keeps the application; null throws
  // ArgumentMissingError. The application must be the current one, as a new one is.
  void Show(std::shared_ptr<ui::Application> application);
  // The application shown, or null before Show.
  const std::shared_ptr<ui::Application>& LoadedApplication() const { return application_; }

  ui::Harness& Harness() { return harness_; }
  // Runs the main loop until idle and lays the shown pages out again.
  void Refresh();
  // Refreshes, then draws the window to a PNG file; PlatformError when it cannot be written.
  void Screenshot(const std::filesystem::path& path);

 private:
  ui::Size size_;
  std::shared_ptr<ui::Application> application_;
  ui::Harness harness_;
};

}  // namespace platform::ios
