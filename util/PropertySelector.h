#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/Comparison.h"
#include "platform/core/Value.h"

namespace velkaro {

// Reads the member of an item as a boxed value.
template <class T, class M>
std::function<platform::core::Value(const T&)> PropertySelector(M T::*member) {
  return [member](const T& item) { return platform::core::Value(item.*member); };
}

// The items in ascending order of the member (the general ordering, absent first); equal items
// keep their order.
template <class T, class M>
std::vector<T> ApplySelectorA(std::vector<T> items, M T::*member) {
  const auto select = PropertySelector(member);
  std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
    return platform::core::CompareValues(select(a), select(b)) < 0;
  });
  return items;
}

// The same in descending order; equal items keep their order.
template <class T, class M>
std::vector<T> ApplySelectorB(std::vector<T> items, M T::*member) {
  const auto select = PropertySelector(member);
  std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
    return platform::core::CompareValues(select(b), select(a)) < 0;
  });
  return items;
}

}  // namespace velkaro
