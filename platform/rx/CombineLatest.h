#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/SerialQueue.h"

namespace platform::rx {

namespace detail {

template <class F, class... Ts>
auto CombineLatestOf(F selector, const Observable<Ts>&... sources) {
  using R = std::decay_t<std::invoke_result_t<const F&, const Ts&...>>;
  return Observable<R>([selector, sources...](Observer<R> observer) {
    struct State {
      std::mutex Mutex;
      std::tuple<std::optional<Ts>...> Latest;
      std::size_t Completed = 0;
      // Ordered under the mutex, run outside it.
      SerialQueue Deliveries;
      CompositeDisposable Subscriptions;
    };
    auto state = std::make_shared<State>();
    auto emit = [observer, selector](const std::tuple<std::optional<Ts>...>& latest) {
      std::optional<R> result;
      try {
        result.emplace(
            std::apply([&](const auto&... value) { return selector(*value...); }, latest));
      } catch (...) {
        observer.OnError(std::current_exception());
        return;
      }
      observer.OnNext(*result);
    };
    auto subscribeOne = [&]<std::size_t I>(std::integral_constant<std::size_t, I>,
                                           const auto& source) {
      using V = std::tuple_element_t<I, std::tuple<Ts...>>;
      state->Subscriptions.Add(source.Subscribe(
          [state, emit](const V& value) {
            {
              std::lock_guard lock(state->Mutex);
              std::get<I>(state->Latest) = value;
              const bool ready = std::apply(
                  [](const auto&... latest) { return (latest.has_value() && ...); }, state->Latest);
              if (ready) state->Deliveries.Push([emit, latest = state->Latest] { emit(latest); });
            }
            state->Deliveries.Drain();
          },
          [state, observer](std::exception_ptr error) {
            state->Deliveries.Post([observer, error] { observer.OnError(error); });
          },
          [state, observer] {
            {
              std::lock_guard lock(state->Mutex);
              // A source that ends without a value means no combination can ever come.
              if (!std::get<I>(state->Latest).has_value() || ++state->Completed == sizeof...(Ts)) {
                state->Deliveries.Push([observer] { observer.OnCompleted(); });
              }
            }
            state->Deliveries.Drain();
          }));
    };
    [&]<std::size_t... Is>(std::index_sequence<Is...>) {
      (subscribeOne(std::integral_constant<std::size_t, Is>{}, sources), ...);
    }
    (std::index_sequence_for<Ts...>{});
    return Disposable([state] { state->Subscriptions.Dispose(); });
  });
}

}  // namespace detail

// selector(a, b) of the latest values, first once both sources have a value, then on every
// value of either. Values are delivered one at a time and in order, with no lock held.
template <class A, class B, class F>
auto CombineLatest(const Observable<A>& first, const Observable<B>& second, F selector) {
  return detail::CombineLatestOf(std::move(selector), first, second);
}

// selector(a, b, c) of the latest values, first once all three have a value.
template <class A, class B, class C, class F>
auto CombineLatest(const Observable<A>& first, const Observable<B>& second,
                   const Observable<C>& third, F selector) {
  return detail::CombineLatestOf(std::move(selector), first, second, third);
}

}  // namespace platform::rx
