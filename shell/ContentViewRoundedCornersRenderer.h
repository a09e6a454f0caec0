#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/Renderer.h"

namespace velkaro {

class TouchGestureRecornizer;

// Rounds and clips the app's rounded content view, and reports the touches on it as its touch
// states: 1 when a touch begins, 0 when it ends inside, 3 when it is cancelled or leaves.
class ContentViewRoundedCornersRenderer final : public platform::ui::Renderer {
 public:
  static constexpr std::string_view RuntimeName =
      "Velkaro_iOS_Custom_Renderers_ContentViewRoundedCornersRenderer";

  ContentViewRoundedCornersRenderer();
  ~ContentViewRoundedCornersRenderer() override;

 protected:
  void OnElementChanged(const platform::ui::ElementChangedArgs& args) override;

 private:
  void OnTouchStateChanged(const platform::ui::NativeGestureRecognizer& recognizer);

  // Made on the first element and kept.
  std::shared_ptr<TouchGestureRecornizer> recognizer_;
};

}  // namespace velkaro
