#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "platform/async/TaskCompletionSource.h"
#include "platform/net/AsyncPolicy.h"

namespace platform::net {

// Limits how many executions run at once. Further executions wait, without blocking a thread,
// in the order they came, up to a limit; beyond it they fail with BulkheadRejectedError.
class BulkheadPolicy final : public AsyncPolicy {
 public:
  BulkheadPolicy(int maxParallelization, int maxQueuingActions);

  int RunningCount() const;
  int QueuedCount() const;

  async::Task<> ExecuteCoreAsync(Action action) override;

 private:
  struct Slots {
    int MaxParallelization;
    int MaxQueuing;
    mutable std::mutex Mutex;
    int Running = 0;
    std::deque<async::TaskCompletionSource<>> Waiting;

    void Release();
  };
  static async::Task<> Run(std::shared_ptr<Slots> slots, Action action);

  std::shared_ptr<Slots> slots_;
};

}  // namespace platform::net
