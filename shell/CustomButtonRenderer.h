#pragma once

#include <string_view>

#include "platform/ui/ControlRenderers.h"

namespace velkaro {

// The app's buttons. Their text and font operations are the button renderer's own
// (TextBoundingRect, TextSize, ToPlatformFont), so text is measured in one place only.
class CustomButtonRenderer final : public platform::ui::ButtonRenderer {
 public:
  static constexpr std::string_view RuntimeName =
      "Velkaro_iOS_CustomRenderers_CustomButtonRenderer";
};

}  // namespace velkaro
