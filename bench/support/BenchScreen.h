#pragma once

#include <cairo.h>

#include <memory>

#include "platform/render/ImageSurface.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/ui/Application.h"
#include "platform/ui/Harness.h"
#include "platform/ui/Page.h"
#include "util/INotificationTargetSource.h"

namespace velkaro::bench {

// The phone's window for the page benchmarks: an application with the app's image folder and a
// pending notification target, laid out at 390 x 844 and drawn as a screenshot draws it.
class BenchScreen final : public platform::ui::Application, public INotificationTargetSource {
 public:
  static constexpr platform::ui::Size Window{390, 844};

  BenchScreen();
  ~BenchScreen() override;
  BenchScreen(const BenchScreen&) = delete;
  BenchScreen& operator=(const BenchScreen&) = delete;

  const platform::rx::BehaviorSubject<std::optional<std::string>>& PendingNotificationAction()
      const override {
    return pending_;
  }

  void Show(std::shared_ptr<platform::ui::Page> page);
  // Runs the main loop until it is idle, lays the window out and draws it.
  void Settle();
  void LayOutAndDraw();

  platform::ui::Harness harness;

 private:
  platform::rx::BehaviorSubject<std::optional<std::string>> pending_{std::nullopt};
  platform::render::ScreenRenderer renderer_;
  platform::render::ImageSurface image_{static_cast<int>(Window.Width),
                                        static_cast<int>(Window.Height)};
  cairo_t* cr_;
};

}  // namespace velkaro::bench
