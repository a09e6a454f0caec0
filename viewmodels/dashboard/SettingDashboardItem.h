#pragma once

#include <memory>

#include "viewmodels/dashboard/DashboardItemBase.h"

namespace velkaro {

// A dashboard tile: the records whose elapsed days reach the threshold.
class SettingDashboardItem final : public DashboardItemBase {
 public:
  SettingDashboardItem(std::shared_ptr<StoreJoinViewModel> source, double threshold);
  // With the threshold of the parameters, read now.
  static std::shared_ptr<SettingDashboardItem> Create(
      const std::shared_ptr<StoreJoinViewModel>& source);
};

}  // namespace velkaro
