/*
 * Lets the base renderer handle each element change, then sets the number pad on its search bar.
 */
#include "shell/NumericSearchBarRenderer.h"

namespace velkaro {

void NumericSearchBarRenderer::OnElementChanged(const platform::ui::ElementChangedArgs& args) {
  SearchBarRenderer::OnElementChanged(args);
  SearchBar().SetKeyboardType(platform::ui::kKeyboardTypeNumberPad);
}

}  // namespace velkaro
