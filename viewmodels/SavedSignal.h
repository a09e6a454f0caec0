#pragma once

#include "platform/rx/Subject.h"

namespace velkaro {

// The process's signal that the subject choices were stored: the button-list page emits true
// after it has stored them, and the dashboard's record source reloads on every value.
const platform::rx::Subject<bool>& SavedSignal();

}  // namespace velkaro
