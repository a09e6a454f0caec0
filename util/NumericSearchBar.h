#pragma once

#include "platform/ui/SearchBar.h"

namespace velkaro {

// A search bar for numbers; its renderer opens the number pad. It adds nothing, so that a renderer
// can be registered for it alone.
class NumericSearchBar : public platform::ui::SearchBar {};

}  // namespace velkaro
