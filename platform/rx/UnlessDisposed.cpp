/*
 * Tests the handle when the wrapper runs; disposing it after that test stops nothing.
 */
#include "platform/rx/UnlessDisposed.h"

#include <utility>

namespace platform::rx {

std::function<void()> UnlessDisposed(Disposable handle, std::function<void()> action) {
  return [handle = std::move(handle), action = std::move(action)] {
    if (!handle.IsDisposed()) action();
  };
}

}  // namespace platform::rx
