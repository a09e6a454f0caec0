#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/NativeGestureRecognizer.h"

namespace velkaro {

// Follows one touch on the watched view: it begins, ends, or is cancelled by the system or by
// leaving the view's bounds.
class TouchGestureRecornizer final : public platform::ui::NativeGestureRecognizer {
 public:
  static constexpr std::string_view RuntimeName =
      "Velkaro_iOS_Custom_Renderers_TouchGestureRecornizer";

  explicit TouchGestureRecornizer(platform::ui::NativeView& watched);

  void TouchesBegan(const std::vector<platform::ui::Point>& points) override;
  void TouchesMoved(const std::vector<platform::ui::Point>& points) override;
  void TouchesEnded(const std::vector<platform::ui::Point>& points) override;
  void TouchesCancelled(const std::vector<platform::ui::Point>& points) override;
};

}  // namespace velkaro
