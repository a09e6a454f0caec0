#pragma once

#include <functional>

#include "platform/rx/Disposable.h"

namespace platform::rx {

// The action, doing nothing once the handle has been disposed: scheduled work that was cancelled
// before its turn came.
std::function<void()> UnlessDisposed(Disposable handle, std::function<void()> action);

}  // namespace platform::rx
