/*
 * Gives each raise a rising ticket and lists it as running until its Scope ends. WaitForEarlier
 * sleeps until no older ticket of another thread is left.
 */
#include "platform/core/ActiveRaises.h"

#include <algorithm>

namespace platform::core {

ActiveRaises::Scope::Scope(ActiveRaises& raises) : raises_(raises) {
  std::lock_guard lock(raises_.mutex_);
  ticket_ = raises_.nextTicket_++;
  raises_.running_.push_back(Raise{ticket_, std::this_thread::get_id()});
}

ActiveRaises::Scope::~Scope() {
  bool wake = false;
  {
    std::lock_guard lock(raises_.mutex_);
    std::erase_if(raises_.running_, [this](const Raise& raise) { return raise.Ticket == ticket_; });
    // Read under the lock, so a raise that ends with nobody waiting skips the notification.
    wake = raises_.waiters_ > 0;
  }
  if (wake) raises_.ended_.notify_all();
}

void ActiveRaises::WaitForEarlier() {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock lock(mutex_);
  // Later raises cannot prolong the wait: with nextTicket_ at 7, tickets 0 to 6 count and 7 does
  // not.
  const uint64_t before = nextTicket_;
  if (!AnyEarlierElsewhere(before, self)) return;
  ++waiters_;
  ended_.wait(lock, [&] { return !AnyEarlierElsewhere(before, self); });
  --waiters_;
}

bool ActiveRaises::AnyEarlierElsewhere(uint64_t before, std::thread::id self) const {
  return std::ranges::any_of(
      running_, [&](const Raise& raise) { return raise.Ticket < before && raise.Thread != self; });
}

}  // namespace platform::core
