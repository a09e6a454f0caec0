#pragma once

#include <mutex>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Event.h"

namespace velkaro {

// Arguments of an event whose raiser waits for its handlers' work: a handler adds the task of
// its work and returns at once; the raiser then awaits WaitAllAsync. Handlers get the arguments
// as a const reference, so adding is const.
class DeferralEventArgs {
 public:
  DeferralEventArgs() = default;
  DeferralEventArgs(const DeferralEventArgs&) = delete;
  DeferralEventArgs& operator=(const DeferralEventArgs&) = delete;

  // Raises the event with fresh arguments and waits for the work its handlers added. A handler
  // that throws counts as failed work: the raise stops there, and the work added before it is
  // still waited for. Fails as WaitAllAsync does.
  static platform::async::Task<> RaiseAsync(const platform::core::Event<DeferralEventArgs>& event);

  void AddTask(platform::async::Task<> task) const;
  std::vector<platform::async::Task<>> Tasks() const;
  // Completes once every added task has; fails with an AggregateError of every failure.
  platform::async::Task<> WaitAllAsync() const;

 private:
  mutable std::mutex mutex_;
  mutable std::vector<platform::async::Task<>> tasks_;
};

}  // namespace velkaro
