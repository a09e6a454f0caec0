#pragma once

#include <memory>

#include "viewmodels/dashboard/LayoutDashboardItem.h"

namespace velkaro {

// A dashboard tile: every record of the source.
class TitledDashboardItem final : public LayoutDashboardItem {
 public:
  explicit TitledDashboardItem(std::shared_ptr<StoreJoinViewModel> source);
};

}  // namespace velkaro
