#pragma once

#include <string_view>

#include "platform/ui/ControlRenderers.h"

namespace velkaro {

// The search bar for numbers opens the number pad.
class NumericSearchBarRenderer final : public platform::ui::SearchBarRenderer {
 public:
  static constexpr std::string_view RuntimeName =
      "Velkaro_iOS_CustomRenderers_NumericSearchBarRenderer";

 protected:
  void OnElementChanged(const platform::ui::ElementChangedArgs& args) override;
};

}  // namespace velkaro
