#pragma once

#include <string_view>

#include "platform/ui/ControlRenderers.h"

namespace velkaro {

// The entry the app's keypad types into: focusing it shows no system keyboard.
class SoftkeyboardDisabledEntryRenderer final : public platform::ui::EntryRenderer {
 public:
  static constexpr std::string_view RuntimeName =
      "Velkaro_CustomRenderers_SoftkeyboardDisabledEntryRenderer";

 protected:
  void OnElementChanged(const platform::ui::ElementChangedArgs& args) override;
};

}  // namespace velkaro
