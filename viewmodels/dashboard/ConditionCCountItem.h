#pragma once

#include <memory>

#include "viewmodels/dashboard/DashboardItemBase.h"

namespace velkaro {

// A dashboard tile: the records of category C.
class ConditionCCountItem final : public DashboardItemBase {
 public:
  explicit ConditionCCountItem(std::shared_ptr<StoreJoinViewModel> source);
};

}  // namespace velkaro
