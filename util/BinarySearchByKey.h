#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <optional>

namespace velkaro {

// The item of a list in ascending order of keyOf(item) whose key equals key, or none; with equal
// keys any one of them. Gives up after 64 steps, which no list in memory needs.
template <class List, class KeyOf, class Key>
std::optional<typename List::value_type> BinarySearchByKey(const List& list, KeyOf keyOf,
                                                           const Key& key) {
  // Signed indices: the upper bound goes below the first item when the key is below it.
  using Index = std::ptrdiff_t;
  const Index count = std::ssize(list);
  const auto at = [&](Index index) -> const auto& { return list[static_cast<std::size_t>(index)]; };
  Index lo = 0;
  Index hi = count;
  int steps = 0;
  while (lo < hi) {
    const Index mid = lo + (hi - lo) / 2;
    const auto order = keyOf(at(mid)) <=> key;
    if (order == 0) return at(mid);
    if (order < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
    if (++steps > 64) return std::nullopt;
  }
  if (lo == hi && lo < count && (keyOf(at(lo)) <=> key) == 0) return at(lo);
  return std::nullopt;
}

}  // namespace velkaro
