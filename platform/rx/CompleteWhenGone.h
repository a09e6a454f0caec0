#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "platform/rx/Observer.h"
#include "platform/rx/UnobservedError.h"

namespace platform::rx {

// What completes the observer once the source it watches is destroyed. That happens inside the
// source's destructor, so a failure of the observer is reported rather than thrown.
template <class T>
std::function<void()> CompleteWhenGone(Observer<T> observer) {
  return [observer = std::move(observer)] {
    try {
      observer.OnCompleted();
    } catch (...) {
      ReportUnobservedError(std::current_exception(), "completion of a destroyed source");
    }
  };
}

}  // namespace platform::rx
