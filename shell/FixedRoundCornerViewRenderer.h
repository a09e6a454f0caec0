#pragma once

#include <string_view>

#include "platform/ui/ControlRenderers.h"

namespace velkaro {

// Clips the rounded-corner view's content to its bounds.
class FixedRoundCornerViewRenderer final : public platform::ui::RoundedCornerViewRenderer {
 public:
  static constexpr std::string_view RuntimeName =
      "Velkaro_CustomRenderers_FixedRoundCornerViewRenderer";

 protected:
  void OnElementChanged(const platform::ui::ElementChangedArgs& args) override;
};

}  // namespace velkaro
