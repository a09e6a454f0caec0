#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/rx/IScheduler.h"

namespace platform::rx {

// A scheduler for tests whose clock moves only when the test moves it. Work runs on the thread
// that advances the clock, in due-time order and, for equal due times, in the order scheduled.
class VirtualTimeScheduler final : public IScheduler {
 public:
  Disposable Schedule(std::function<void()> action) override;
  Disposable ScheduleAfter(core::TimeSpan delay, std::function<void()> action) override;
  core::TimeSpan Now() const override;

  // Runs everything due now, including work that this work schedules for now.
  void RunDue();
  // Moves the clock forward, running each action at its due time.
  void AdvanceBy(core::TimeSpan duration);
  // Work scheduled and neither run nor cancelled.
  std::size_t PendingCount() const;

 private:
  using Key = std::pair<int64_t, uint64_t>;
  struct State {
    std::mutex Mutex;
    int64_t Now = 0;
    uint64_t Sequence = 0;
    std::map<Key, std::function<void()>> Queue;
  };
  bool RunNext(int64_t until);

  // Shared with the cancel handles, which may outlive the scheduler.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform::rx
