/*
 * Passes its arguments on to DashboardItemBase and adds what its derived tiles have in common, the
 * five layout numbers.
 */
#include "viewmodels/dashboard/LayoutDashboardItem.h"

#include <utility>

namespace velkaro {

LayoutDashboardItem::LayoutDashboardItem(std::shared_ptr<StoreJoinViewModel> source,
                                         Predicate predicate, TitleText titleText, bool followItems)
    : DashboardItemBase(std::move(source), std::move(predicate), titleText, {1, 2, 3, 0, 1},
                        followItems) {}

}  // namespace velkaro
