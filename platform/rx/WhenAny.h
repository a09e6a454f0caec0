#pragma once

#include <utility>

#include "platform/rx/CombineLatest.h"

namespace platform::rx {

// Observation of a property: its current value at once, then every change.
template <class P>
auto WhenAny(const P& property) -> decltype(property.Changes()) {
  return property.Changes();
}

// The latest pair of two properties: one pair at once, then one on every change of either.
template <class P, class Q>
auto WhenAny(const P& first, const Q& second) {
  return CombineLatest(first.Changes(), second.Changes(),
                       [](const auto& a, const auto& b) { return std::make_pair(a, b); });
}

}  // namespace platform::rx
