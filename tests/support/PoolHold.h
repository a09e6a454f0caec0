#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace velkaro::testing {

// Holds every worker of the shared pool until released, so that work posted meanwhile waits.
class PoolHold {
 public:
  PoolHold();
  PoolHold(const PoolHold&) = delete;
  PoolHold& operator=(const PoolHold&) = delete;
  ~PoolHold() { Release(); }

  void Release();

 private:
  struct State {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::size_t Held = 0;
    bool Released = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace velkaro::testing
