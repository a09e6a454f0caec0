#include "shell/SoftkeyboardDisabledEntryRenderer.h"

#include <memory>

namespace velkaro {

void SoftkeyboardDisabledEntryRenderer::OnElementChanged(
    const platform::ui::ElementChangedArgs& args) {
  EntryRenderer::OnElementChanged(args);
  // An empty input view stands in for the keyboard.
  TextField().SetInputView(std::make_shared<platform::ui::NativeView>());
}

}  // namespace velkaro
