#pragma once

#include "platform/ui/Entry.h"

namespace velkaro {

// An entry that the app types into from its own keypad; its renderer shows no system keyboard when
// it takes the focus. It adds nothing, so that a renderer can be registered for it alone.
class SoftkeyboardDisabledEntry : public platform::ui::Entry {};

}  // namespace velkaro
