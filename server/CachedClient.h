#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace velkaro {

// The client a provider built for the current environment. Each environment change starts a new
// generation; a client built during an older one is handed to its caller but never kept, so no
// build that started before a change outlives it.
template <class T>
class CachedClient {
 public:
  // The kept client, or null with the generation a new build belongs to.
  std::shared_ptr<T> Get(uint64_t& generation) const {
    std::lock_guard lock(mutex_);
    generation = generation_;
    return client_;
  }

  // Keeps the client unless the environment changed since its build began.
  void Offer(uint64_t generation, std::shared_ptr<T> client) {
    std::lock_guard lock(mutex_);
    if (generation == generation_) client_ = std::move(client);
  }

  void Invalidate() {
    std::lock_guard lock(mutex_);
    ++generation_;
    client_.reset();
  }

 private:
  mutable std::mutex mutex_;
  uint64_t generation_ = 0;
  std::shared_ptr<T> client_;
};

}  // namespace velkaro
