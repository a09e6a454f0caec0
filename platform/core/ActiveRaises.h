#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::core {

// The raises of one event in progress, so that removing a handler can wait for those that may
// still call it. Counted per raise, not per handler call, to keep raising cheap.
class ActiveRaises {
 public:
  // Marks a raise in progress on this thread for as long as it lives.
  class Scope {
   public:
    explicit Scope(ActiveRaises& raises);
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope();

   private:
    ActiveRaises& raises_;
    uint64_t ticket_;
  };

  ActiveRaises() = default;
  ActiveRaises(const ActiveRaises&) = delete;
  ActiveRaises& operator=(const ActiveRaises&) = delete;

  // Returns once every raise that began on another thread before this call has ended. Raises on
  // this thread (a handler removing itself or another) are not waited for.
  void WaitForEarlier();

 private:
  struct Raise {
    uint64_t Ticket;
    std::thread::id Thread;
  };

  bool AnyEarlierElsewhere(uint64_t before, std::thread::id self) const;

  std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<Raise> running_;
  uint64_t nextTicket_ = 0;
  int waiters_ = 0;
};

}  // namespace platform::core
