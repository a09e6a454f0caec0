#pragma once

#include <atomic>
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/Connection.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/UnobservedError.h"

namespace platform::rx {

// A source of values followed by at most one completion or failure. Copies share the producer;
// each subscription runs it anew unless the producer is hot (a subject).
template <class T>
class Observable {
 public:
  using ValueType = T;
  // Receives an observer whose three handlers are always callable and returns what stops the
  // production for it.
  using SubscribeFn = std::function<Disposable(Observer<T>)>;

  // Never emits.
  Observable() = default;
  explicit Observable(SubscribeFn subscribe)
      : subscribe_(std::make_shared<const SubscribeFn>(std::move(subscribe))) {}

  static Observable Create(SubscribeFn subscribe) { return Observable(std::move(subscribe)); }

  // Handlers are called until the source ends or the returned connection is disconnected or
  // destroyed: keep it for as long as the subscription must last.
  [[nodiscard]] core::Connection Subscribe(Observer<T> observer) const;
  [[nodiscard]] core::Connection Subscribe(std::function<void(const T&)> onNext = {},
                                           std::function<void(std::exception_ptr)> onError = {},
                                           std::function<void()> onCompleted = {}) const {
    return Subscribe(Observer<T>{std::move(onNext), std::move(onError), std::move(onCompleted)});
  }

 private:
  std::shared_ptr<const SubscribeFn> subscribe_;
};

namespace detail {

// One subscription: stops delivery once disposed or ended and releases the producer's handle,
// also when the producer ends before its subscribe call returned.
template <class T>
class Subscription : public std::enable_shared_from_this<Subscription<T>> {
 public:
  explicit Subscription(Observer<T> target) : target_(std::move(target)) {}

  Observer<T> Sink() {
    auto self = this->shared_from_this();
    return Observer<T>{
        [self](const T& value) {
          if (!self->stopped_.load(std::memory_order_acquire) && self->target_.OnNext) {
            self->target_.OnNext(value);
          }
        },
        [self](std::exception_ptr error) {
          if (self->stopped_.exchange(true)) return;
          if (self->target_.OnError) {
            self->target_.OnError(error);
          } else {
            ReportUnobservedError(error, "observable subscription");
          }
          self->Release();
        },
        [self] {
          if (self->stopped_.exchange(true)) return;
          if (self->target_.OnCompleted) self->target_.OnCompleted();
          self->Release();
        }};
  }

  void SetUpstream(Disposable upstream) {
    {
      std::lock_guard lock(mutex_);
      if (!released_) {
        upstream_ = std::move(upstream);
        return;
      }
    }
    upstream.Dispose();
  }

  void Dispose() {
    stopped_.store(true, std::memory_order_release);
    Release();
  }

 private:
  void Release() {
    Disposable upstream;
    {
      std::lock_guard lock(mutex_);
      released_ = true;
      upstream = std::move(upstream_);
      upstream_ = Disposable();
    }
    upstream.Dispose();
  }

  Observer<T> target_;
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  Disposable upstream_;
  bool released_ = false;
};

}  // namespace detail

template <class T>
core::Connection Observable<T>::Subscribe(Observer<T> observer) const {
  if (!subscribe_) return core::Connection();
  auto subscription = std::make_shared<detail::Subscription<T>>(std::move(observer));
  subscription->SetUpstream((*subscribe_)(subscription->Sink()));
  // The producer keeps the subscription alive while it may still deliver; the connection does
  // not, so a finished subscription is freed while its connection is still held.
  return core::Connection([weak = std::weak_ptr(subscription)] {
    if (auto alive = weak.lock()) alive->Dispose();
  });
}

// Applies an operator: source | Map(f) | Filter(p).
template <class T, class Op>
requires std::invocable < Op, const Observable<T>
& > auto operator|(const Observable<T>& source, Op&& op) { return std::forward<Op>(op)(source); }

}  // namespace platform::rx
