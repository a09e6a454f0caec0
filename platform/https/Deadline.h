#pragma once

#include <chrono>

#include "platform/core/TimeSpan.h"

namespace platform::https {

// The moment by which a step of an exchange must be done.
class Deadline {
 public:
  // That long from now.
  explicit Deadline(core::TimeSpan limit);

  static Deadline Earlier(const Deadline& a, const Deadline& b) { return a.at_ < b.at_ ? a : b; }

  bool Passed() const { return std::chrono::steady_clock::now() >= at_; }
  // What is left, for poll: at least 1 ms until the deadline has passed, then 0.
  int PollMilliseconds() const;

 private:
  std::chrono::steady_clock::time_point at_;
};

}  // namespace platform::https
