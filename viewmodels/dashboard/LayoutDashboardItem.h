#pragma once

#include <memory>

#include "viewmodels/dashboard/DashboardItemBase.h"

namespace velkaro {

// A dashboard tile with the common layout numbers 1, 2, 3, 0, 1.
class LayoutDashboardItem : public DashboardItemBase {
 protected:
  LayoutDashboardItem(std::shared_ptr<StoreJoinViewModel> source, Predicate predicate,
                      TitleText titleText, bool followItems = true);
};

}  // namespace velkaro
