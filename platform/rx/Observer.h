#pragma once

#include <exception>
#include <functional>

namespace platform::rx {

// The three handlers of a subscription. Any of them may be empty; a failure that reaches an
// empty error handler is reported as unobserved rather than thrown.
template <class T>
struct Observer {
  std::function<void(const T&)> OnNext;
  std::function<void(std::exception_ptr)> OnError;
  std::function<void()> OnCompleted;
};

}  // namespace platform::rx
