/*
 * Occupies the shared pool by posting one blocking task for each of its threads.
 */
#include "tests/support/PoolHold.h"

#include "platform/async/ThreadPool.h"

namespace velkaro::testing {

PoolHold::PoolHold() {
  auto& pool = platform::async::ThreadPool::Shared();
  for (std::size_t i = 0; i < pool.ThreadCount(); ++i) {
    // The task owns a share of the state, since it may wake after the PoolHold is gone.
    pool.Post([state = state_] {
      std::unique_lock lock(state->Mutex);
      ++state->Held;
      state->Changed.notify_all();
      state->Changed.wait(lock, [&] { return state->Released; });
    });
  }
  std::unique_lock lock(state_->Mutex);
  // Returns only once every worker is held.
  state_->Changed.wait(lock, [&] { return state_->Held == pool.ThreadCount(); });
}

void PoolHold::Release() {
  std::lock_guard lock(state_->Mutex);
  state_->Released = true;
  state_->Changed.notify_all();
}

}  // namespace velkaro::testing
