#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "platform/rx/Observable.h"

namespace platform::rx {

// The values after the first count, for each subscription; completion and failure as they come.
inline auto Skip(std::size_t count) {
  return [count]<class T>(const Observable<T>& source) {
    return Observable<T>([source, count](Observer<T> observer) {
      auto seen = std::make_shared<std::atomic<std::size_t>>(0);
      return source.Subscribe(
          [observer, seen, count](const T& value) {
            if (seen->fetch_add(1) >= count) observer.OnNext(value);
          },
          observer.OnError, observer.OnCompleted);
    });
  };
}

}  // namespace platform::rx
