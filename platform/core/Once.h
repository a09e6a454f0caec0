#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace platform::core {

// A value created by its factory on first use, exactly once however many threads ask at the same
// time. A factory that throws creates nothing: the error reaches the caller and the next Get runs
// the factory again. The factory must not ask for its own value.
template <class T>
class Once {
 public:
  using Factory = std::function<T()>;

  explicit Once(Factory factory) : factory_(std::move(factory)) {}
  Once(const Once&) = delete;
  Once& operator=(const Once&) = delete;

  const T& Get() const {
    if (const T* value = ready_.load(std::memory_order_acquire)) return *value;
    std::lock_guard lock(mutex_);
    if (!value_) {
      value_.emplace(factory_());
      ready_.store(&*value_, std::memory_order_release);
    }
    return *value_;
  }

  bool IsCreated() const { return ready_.load(std::memory_order_acquire) != nullptr; }

 private:
  Factory factory_;
  mutable std::mutex mutex_;
  mutable std::optional<T> value_;
  mutable std::atomic<const T*> ready_{nullptr};
};

}  // namespace platform::core
