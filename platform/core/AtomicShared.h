#pragma once

#include <atomic>
#include <memory>
#include <utility>

namespace platform::core {

// A shared immutable value that several threads read and replace without a lock: readers take a
// snapshot that stays valid while they hold it, writers swap in a whole new value.
template <class T>
class AtomicShared {
 public:
  AtomicShared() = default;
  explicit AtomicShared(std::shared_ptr<const T> initial) : value_(std::move(initial)) {}
  AtomicShared(const AtomicShared&) = delete;
  AtomicShared& operator=(const AtomicShared&) = delete;

  std::shared_ptr<const T> Load() const { return value_.load(std::memory_order_acquire); }
  void Store(std::shared_ptr<const T> value) {
    value_.store(std::move(value), std::memory_order_release);
  }
  std::shared_ptr<const T> Exchange(std::shared_ptr<const T> value) {
    return value_.exchange(std::move(value), std::memory_order_acq_rel);
  }

  // Stores update(current) in place of current, running update again when another thread swapped
  // the value in between; returns the value stored. update may be called more than once, so it
  // must not have side effects.
  template <class Fn>
  std::shared_ptr<const T> Update(Fn update) {
    std::shared_ptr<const T> current = Load();
    for (;;) {
      std::shared_ptr<const T> next = update(current);
      if (value_.compare_exchange_weak(current, next, std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
        return next;
      }
    }
  }

 private:
  std::atomic<std::shared_ptr<const T>> value_;
};

}  // namespace platform::core
