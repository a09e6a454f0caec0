#pragma once

#include <memory>

#include "viewmodels/dashboard/DashboardItemBase.h"

namespace velkaro {

// A dashboard tile: the records without an event key.
class MissingEventKeyItem final : public DashboardItemBase {
 public:
  explicit MissingEventKeyItem(std::shared_ptr<StoreJoinViewModel> source);
};

}  // namespace velkaro
