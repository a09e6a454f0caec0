#include "platform/ui/Entry.h"

namespace platform::ui {

const BindableProperty Entry::IsPasswordProperty =
    BindableProperty::Create<bool, Entry>("IsPassword", false);

}  // namespace platform::ui
