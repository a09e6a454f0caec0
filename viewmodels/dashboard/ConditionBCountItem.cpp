/*
 * Hands the category B test to DashboardItemBase, which applies it and recounts when the list
 * changes; Layout(2) gives 5 here.
 */
#include "viewmodels/dashboard/ConditionBCountItem.h"

#include <utility>

#include "resources/TextResourceSet3.h"

namespace velkaro {

namespace {

bool InCategoryB(const MainEntityRecord& record) { return record.IsCategoryB(); }

}  // namespace

ConditionBCountItem::ConditionBCountItem(std::shared_ptr<StoreJoinViewModel> source)
    : DashboardItemBase(std::move(source), &InCategoryB, &TextResourceSet3::DashboardText12,
                        {1, 5, 0, 0, 1}) {}

}  // namespace velkaro
