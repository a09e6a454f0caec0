#pragma once

#include "platform/ui/Label.h"

namespace velkaro {

// The app's label; its renderer draws it. It adds nothing, so that a renderer can be registered for
// it alone.
class CustomLabel : public platform::ui::Label {};

}  // namespace velkaro
