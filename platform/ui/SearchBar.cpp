/*
 * Gives the numeric search bar its number pad keyboard on construction.
 */
#include "platform/ui/SearchBar.h"

namespace platform::ui {

NumericSearchBar::NumericSearchBar() { SetKeyboard(ui::Keyboard::NumberPad); }

}  // namespace platform::ui
