#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/rx/Observable.h"

namespace platform::rx {

// Keeps the latest value and hands it to every new observer at once, then every later value.
// It never ends. A value and a new observer's first value are delivered one at a time, so no
// observer sees them out of order.
template <class T>
class BehaviorSubject : public Observable<T> {
 public:
  explicit BehaviorSubject(T initial)
      : BehaviorSubject(std::make_shared<State>(std::move(initial))) {}

  void OnNext(const T& value) const {
    std::lock_guard lock(state_->Mutex);
    state_->Current = value;
    const std::vector<Entry> observers = state_->Observers;
    for (const Entry& entry : observers) entry.Target.OnNext(value);
  }
  T Value() const {
    std::lock_guard lock(state_->Mutex);
    return state_->Current;
  }
  bool HasObservers() const {
    std::lock_guard lock(state_->Mutex);
    return !state_->Observers.empty();
  }

 private:
  struct Entry {
    uint64_t Id;
    Observer<T> Target;
  };
  struct State {
    explicit State(T initial) : Current(std::move(initial)) {}
    std::recursive_mutex Mutex;
    T Current;
    std::vector<Entry> Observers;
    uint64_t NextId = 1;
  };

  explicit BehaviorSubject(std::shared_ptr<State> state)
      : Observable<T>([state](Observer<T> observer) { return Add(state, std::move(observer)); }),
        state_(std::move(state)) {}

  static Disposable Add(const std::shared_ptr<State>& state, Observer<T> observer) {
    std::lock_guard lock(state->Mutex);
    const uint64_t id = state->NextId++;
    state->Observers.push_back(Entry{id, observer});
    observer.OnNext(state->Current);
    return Disposable([weak = std::weak_ptr<State>(state), id] {
      auto alive = weak.lock();
      if (!alive) return;
      std::lock_guard lock(alive->Mutex);
      std::erase_if(alive->Observers, [id](const Entry& entry) { return entry.Id == id; });
    });
  }

  std::shared_ptr<State> state_;
};

}  // namespace platform::rx
