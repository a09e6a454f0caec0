#pragma once

#include <memory>

#include "viewmodels/dashboard/DashboardItemBase.h"

namespace velkaro {

// A dashboard tile: the records of category A.
class ConditionACountItem final : public DashboardItemBase {
 public:
  explicit ConditionACountItem(std::shared_ptr<StoreJoinViewModel> source);
};

}  // namespace velkaro
