/*
 * Builds a tile on DashboardItemBase out of three fixed parts: a blank test on the record's Ref4,
 * a title text and the layout numbers.
 */
#include "viewmodels/dashboard/MissingEventKeyItem.h"

#include <utility>

#include "platform/core/Text.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

namespace {

bool LacksEventKey(const MainEntityRecord& record) { return platform::core::IsBlank(record.Ref4); }

}  // namespace

MissingEventKeyItem::MissingEventKeyItem(std::shared_ptr<StoreJoinViewModel> source)
    : DashboardItemBase(std::move(source), &LacksEventKey, &TextResourceSet3::DashboardText13,
                        {1, 3, 0, 0, 1}) {}

}  // namespace velkaro
