#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/rx/Observable.h"
#include "platform/rx/SerialQueue.h"

namespace platform::rx {

// Keeps the latest value and hands it to every new observer at once, then every later value.
// It never ends. Values and new observers' first values are delivered one at a time in the order
// they came, with no lock held: one that comes while another is being delivered (from an
// observer, or from another thread) is delivered right after it by the delivering thread.
template <class T>
class BehaviorSubject : public Observable<T> {
 public:
  explicit BehaviorSubject(T initial)
      : BehaviorSubject(std::make_shared<State>(std::move(initial))) {}

  void OnNext(const T& value) const {
    {
      std::lock_guard lock(state_->Mutex);
      state_->Current = value;
      state_->Deliveries.Push([observers = state_->Observers, value] {
        for (const Entry& entry : *observers) entry.Target.OnNext(value);
      });
    }
    state_->Deliveries.Drain();
  }
  T Value() const {
    std::lock_guard lock(state_->Mutex);
    return state_->Current;
  }
  bool HasObservers() const {
    std::lock_guard lock(state_->Mutex);
    return !state_->Observers->empty();
  }

 private:
  struct Entry {
    uint64_t Id;
    Observer<T> Target;
  };
  using List = std::vector<Entry>;
  struct State {
    explicit State(T initial) : Current(std::move(initial)) {}
    std::mutex Mutex;
    T Current;
    // Replaced, never changed in place, so a queued delivery keeps the observers of its moment.
    std::shared_ptr<const List> Observers = std::make_shared<const List>();
    uint64_t NextId = 1;
    SerialQueue Deliveries;
  };

  explicit BehaviorSubject(std::shared_ptr<State> state)
      : Observable<T>([state](Observer<T> observer) { return Add(state, std::move(observer)); }),
        state_(std::move(state)) {}

  static Disposable Add(const std::shared_ptr<State>& state, Observer<T> observer) {
    uint64_t id = 0;
    {
      std::lock_guard lock(state->Mutex);
      id = state->NextId++;
      auto next = std::make_shared<List>(*state->Observers);
      next->push_back(Entry{id, observer});
      state->Observers = std::move(next);
      state->Deliveries.Push([observer, value = state->Current] { observer.OnNext(value); });
    }
    state->Deliveries.Drain();
    return Disposable([weak = std::weak_ptr<State>(state), id] {
      auto alive = weak.lock();
      if (!alive) return;
      std::lock_guard lock(alive->Mutex);
      auto next = std::make_shared<List>(*alive->Observers);
      std::erase_if(*next, [id](const Entry& entry) { return entry.Id == id; });
      alive->Observers = std::move(next);
    });
  }

  std::shared_ptr<State> state_;
};

}  // namespace platform::rx
