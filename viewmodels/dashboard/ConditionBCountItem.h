#pragma once

#include <memory>

#include "viewmodels/dashboard/DashboardItemBase.h"

namespace velkaro {

// A dashboard tile: the records of category B.
class ConditionBCountItem final : public DashboardItemBase {
 public:
  explicit ConditionBCountItem(std::shared_ptr<StoreJoinViewModel> source);
};

}  // namespace velkaro
