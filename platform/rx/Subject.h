/*
 * Sends values to a list of observers that is replaced, not edited, at each change, so OnNext can
 * walk the list it loaded without taking EndMutex. The list lives in a State shared by the subject
 * and its subscribe function. Ending takes the list away under EndMutex, which subscribing also
 * holds, so an observer arriving around the end hears of it once, from End or from Add.
 */
#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/AtomicShared.h"
#include "platform/rx/Observable.h"

namespace platform::rx {

// A hot source without replay: each value goes to the observers subscribed at that moment,
// synchronously on the emitting thread. Concurrent OnNext calls are not serialised; emit each
// subject from one thread at a time. After an end, new observers get only that end.
template <class T>
class Subject : public Observable<T> {
 public:
  Subject() : Subject(std::make_shared<State>()) {}

  void OnNext(const T& value) const {
    // An observer removed while the loop runs is still in this snapshot and may get the value.
    const auto snapshot = state_->Observers.Load();
    if (!snapshot) return;
    for (const Entry& entry : *snapshot) entry.Target.OnNext(value);
  }
  void OnError(std::exception_ptr error) const {
    End([&](const Observer<T>& target) { target.OnError(error); }, error);
  }
  void OnCompleted() const {
    End([](const Observer<T>& target) { target.OnCompleted(); }, nullptr);
  }
  bool HasObservers() const {
    const auto snapshot = state_->Observers.Load();
    return snapshot && !snapshot->empty();
  }

 private:
  struct Entry {
    uint64_t Id;
    Observer<T> Target;
  };
  using List = std::vector<Entry>;
  struct State {
    core::AtomicShared<List> Observers;
    std::mutex EndMutex;
    bool Ended = false;
    // Null after a plain completion, which is how Add picks the end to repeat.
    std::exception_ptr Failure;
    std::atomic<uint64_t> NextId{1};
  };

  explicit Subject(std::shared_ptr<State> state)
      : Observable<T>([state](Observer<T> observer) { return Add(state, std::move(observer)); }),
        state_(std::move(state)) {}

  static Disposable Add(const std::shared_ptr<State>& state, Observer<T> observer) {
    {
      std::unique_lock lock(state->EndMutex);
      if (state->Ended) {
        const std::exception_ptr failure = state->Failure;
        // Released first, so the observer may call back into the subject without deadlocking on
        // EndMutex.
        lock.unlock();
        if (failure) {
          observer.OnError(failure);
        } else {
          observer.OnCompleted();
        }
        return Disposable();
      }
      // The lock is still held, so End cannot take the list between the test of Ended and the
      // insertion and leave this observer without an end.
      const uint64_t id = state->NextId.fetch_add(1);
      state->Observers.Update([&](const std::shared_ptr<const List>& current) {
        auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
        next->push_back(Entry{id, observer});
        return std::shared_ptr<const List>(std::move(next));
      });
      // Holds the state weakly, so a kept subscription does not keep it alive.
      return Disposable([weak = std::weak_ptr<State>(state), id] {
        if (auto alive = weak.lock()) Remove(*alive, id);
      });
    }
  }

  static void Remove(State& state, uint64_t id) {
    state.Observers.Update([id](const std::shared_ptr<const List>& current) {
      // Null once the subject has ended, and it stays null.
      if (!current) return current;
      auto next = std::make_shared<List>();
      for (const Entry& entry : *current) {
        if (entry.Id != id) next->push_back(entry);
      }
      return std::shared_ptr<const List>(std::move(next));
    });
  }

  template <class Fn>
  void End(Fn notify, std::exception_ptr failure) const {
    std::shared_ptr<const List> snapshot;
    {
      std::lock_guard lock(state_->EndMutex);
      if (state_->Ended) return;
      state_->Ended = true;
      state_->Failure = failure;
      snapshot = state_->Observers.Exchange(nullptr);
    }
    if (!snapshot) return;
    for (const Entry& entry : *snapshot) notify(entry.Target);
  }

  std::shared_ptr<State> state_;
};

}  // namespace platform::rx
