/*
 * Builds an operator that, applied to a source, gives a stream which subscribes to that source
 * anew for each subscriber and passes every value through the selector.
 */
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/rx/Observable.h"

namespace platform::rx {

// Each value turned into selector(value). A selector that throws ends the stream with that
// failure.
template <class F>
auto Map(F selector) {
  return [selector = std::move(selector)]<class T>(const Observable<T>& source) {
    using R = std::decay_t<std::invoke_result_t<const F&, const T&>>;
    return Observable<R>([source, selector](Observer<R> observer) {
      return source.Subscribe(
          [observer, selector](const T& value) {
            // Holding the result outside the try keeps OnNext out of it, so an exception from the
            // observer is not reported as a selector failure; R also needs no default constructor.
            std::optional<R> result;
            try {
              result.emplace(selector(value));
            } catch (...) {
              observer.OnError(std::current_exception());
              return;
            }
            observer.OnNext(*result);
          },
          observer.OnError, observer.OnCompleted);
    });
  };
}

}  // namespace platform::rx
