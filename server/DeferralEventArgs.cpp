/*
 * Gathers the tasks of an event's handlers under a mutex and joins them into one task for the
 * raiser.
 */
#include "server/DeferralEventArgs.h"

#include "platform/async/WhenAll.h"

namespace velkaro {

void DeferralEventArgs::AddTask(platform::async::Task<> task) const {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

std::vector<platform::async::Task<>> DeferralEventArgs::Tasks() const {
  std::lock_guard lock(mutex_);
  return tasks_;
}

platform::async::Task<> DeferralEventArgs::RaiseAsync(
    const platform::core::Event<DeferralEventArgs>& event) {
  const DeferralEventArgs args;
  try {
    event.Raise(args);
  } catch (...) {
    args.AddTask(platform::async::Task<>::FromError(std::current_exception()));
  }
  return args.WaitAllAsync();
}

platform::async::Task<> DeferralEventArgs::WaitAllAsync() const {
  // Tasks gives a copy, so the wait needs neither the lock nor the local arguments of RaiseAsync;
  // a task added later is not waited for.
  return platform::async::WhenAll(Tasks());
}

}  // namespace velkaro
