#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "platform/rx/IScheduler.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace platform::rx {

// How a derived list turns its source's items into its own.
template <class S, class T>
struct DerivedListOptions {
  // Turns a source item into an item of the derived list; the item itself without one.
  std::function<T(const S&)> Selector = nullptr;
  // Keeps only the source items for which it holds; all without one.
  std::function<bool(const S&)> Filter = nullptr;
  // Orders the items (negative: a first); equal items keep the source's order. Source order
  // without one.
  std::function<int(const T&, const T&)> Comparer = nullptr;
  // With a comparer: two numbers for each item, the second deciding where the first are equal,
  // that order two items as the comparer does wherever they differ. A rebuild reads them once for
  // each item and asks the comparer only where both are equal.
  std::function<std::pair<int64_t, int64_t>(const T&)> SortKey = nullptr;
  // Every value evaluates every item again.
  std::optional<Observable<Unit>> Reevaluate = std::nullopt;
  // Where the list follows its source, by evaluating everything again over a copy of the
  // source's items taken on the thread that changes the source; without one, changes are
  // followed item by item on that thread.
  SchedulerPtr Scheduler = nullptr;
};

}  // namespace platform::rx
