#pragma once

#include <exception>
#include <utility>

#include "platform/rx/Observable.h"

namespace platform::rx {

// Only the values for which predicate(value) holds. A predicate that throws ends the stream with
// that failure.
template <class F>
auto Filter(F predicate) {
  return [predicate = std::move(predicate)]<class T>(const Observable<T>& source) {
    return Observable<T>([source, predicate](Observer<T> observer) {
      return source.Subscribe(
          [observer, predicate](const T& value) {
            bool keep = false;
            try {
              keep = predicate(value);
            } catch (...) {
              observer.OnError(std::current_exception());
              return;
            }
            if (keep) observer.OnNext(value);
          },
          observer.OnError, observer.OnCompleted);
    });
  };
}

}  // namespace platform::rx
