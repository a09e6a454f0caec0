/*
 * Sets up a tile from a category test, a title text and five layout numbers; counting and
 * retitling happen in DashboardItemBase.
 */
#include "viewmodels/dashboard/ConditionACountItem.h"

#include <utility>

#include "resources/TextResourceSet3.h"

namespace velkaro {

namespace {

bool InCategoryA(const MainEntityRecord& record) { return record.IsCategoryA(); }

}  // namespace

ConditionACountItem::ConditionACountItem(std::shared_ptr<StoreJoinViewModel> source)
    : DashboardItemBase(std::move(source), &InCategoryA, &TextResourceSet3::DashboardText11,
                        {1, 4, 0, 0, 1}) {}

}  // namespace velkaro
