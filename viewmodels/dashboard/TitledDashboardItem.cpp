/*
 * Passes the layout base a null predicate in place of a filter, so no record is excluded.
 */
#include "viewmodels/dashboard/TitledDashboardItem.h"

#include <utility>

#include "resources/TextResourceSet3.h"

namespace velkaro {

TitledDashboardItem::TitledDashboardItem(std::shared_ptr<StoreJoinViewModel> source)
    : LayoutDashboardItem(std::move(source), nullptr, &TextResourceSet3::DashboardText5) {}

}  // namespace velkaro
