#pragma once

#include <memory>

#include "viewmodels/dashboard/LayoutDashboardItem.h"

namespace velkaro {

// A dashboard tile: the records whose day count is at most the threshold.
class DayCountLimitItem final : public LayoutDashboardItem {
 public:
  DayCountLimitItem(std::shared_ptr<StoreJoinViewModel> source, double threshold);
  // With the threshold of the parameters, read now.
  static std::shared_ptr<DayCountLimitItem> Create(
      const std::shared_ptr<StoreJoinViewModel>& source);
};

}  // namespace velkaro
