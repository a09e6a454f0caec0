#pragma once

#include <memory>

#include "viewmodels/dashboard/LayoutDashboardItem.h"

namespace velkaro {

// A dashboard tile: the countable records whose day count lies within the two bounds, both
// included.
class DayCountRangeItem final : public LayoutDashboardItem {
 public:
  DayCountRangeItem(std::shared_ptr<StoreJoinViewModel> source, double low, double high);
  // With the bounds of the parameters, read now, the low one first.
  static std::shared_ptr<DayCountRangeItem> Create(
      const std::shared_ptr<StoreJoinViewModel>& source);
};

}  // namespace velkaro
