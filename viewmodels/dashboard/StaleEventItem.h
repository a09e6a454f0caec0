#pragma once

#include <memory>

#include "viewmodels/dashboard/LayoutDashboardItem.h"

namespace velkaro {

// A dashboard tile: the records whose current event is more than a day old, by the UTC clock that
// stored event times follow.
class StaleEventItem final : public LayoutDashboardItem {
 public:
  static constexpr double StaleHours = 24.0;

  explicit StaleEventItem(std::shared_ptr<StoreJoinViewModel> source);
};

}  // namespace velkaro
