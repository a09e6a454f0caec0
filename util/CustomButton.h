#pragma once

#include "platform/ui/Button.h"

namespace velkaro {

// The app's button; its renderer draws it. It adds nothing, so that a renderer can be registered
// for it alone.
class CustomButton : public platform::ui::Button {};

}  // namespace velkaro
