#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace platform::async {

// Actions waiting for their due time, taken earliest first and, at equal times, in the order
// they were added. Not synchronised: the owner guards it.
template <class Due>
class DueActions {
 public:
  void Add(Due due, std::function<void()> action) {
    actions_.emplace(std::make_pair(std::move(due), sequence_++), std::move(action));
  }

  bool Empty() const { return actions_.empty(); }
  // The earliest due time; only while not empty.
  Due Earliest() const { return actions_.begin()->first.first; }
  // Removes the earliest action and gives it; only while not empty.
  std::function<void()> TakeEarliest() {
    auto next = actions_.begin();
    std::function<void()> action = std::move(next->second);
    actions_.erase(next);
    return action;
  }

 private:
  uint64_t sequence_ = 0;
  std::map<std::pair<Due, uint64_t>, std::function<void()>> actions_;
};

}  // namespace platform::async
