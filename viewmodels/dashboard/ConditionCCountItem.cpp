/*
 * Supplies a stateless category C test as the base's predicate; followItems keeps its default, so
 * changes to Items update the title.
 */
#include "viewmodels/dashboard/ConditionCCountItem.h"

#include <utility>

#include "resources/TextResourceSet3.h"

namespace velkaro {

namespace {

bool InCategoryC(const MainEntityRecord& record) { return record.IsCategoryC(); }

}  // namespace

ConditionCCountItem::ConditionCCountItem(std::shared_ptr<StoreJoinViewModel> source)
    : DashboardItemBase(std::move(source), &InCategoryC, &TextResourceSet3::DashboardText10,
                        {1, 2, 3, 0, 1}) {}

}  // namespace velkaro
