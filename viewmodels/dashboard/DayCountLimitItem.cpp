/*
 * Filters records by day count against a threshold captured when the tile is made, so a later
 * change of the parameter needs a new tile.
 */
#include "viewmodels/dashboard/DayCountLimitItem.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "resources/TextResourceSet3.h"
#include "util/ParameterCache.h"
#include "util/ParameterGroup.h"
#include "util/ParameterId.h"

namespace velkaro {

namespace {

DashboardItemBase::Predicate DaysWithinLimit(double threshold) {
  return [threshold](const MainEntityRecord& record) {
    const std::optional<int32_t> days = record.DaysSinceDate10();
    // A record without a day count is left out, not taken as zero. The limit is inclusive and may
    // be fractional: 21.5 accepts 21 and refuses 22.
    return days && static_cast<double>(*days) <= threshold;
  };
}

}  // namespace

DayCountLimitItem::DayCountLimitItem(std::shared_ptr<StoreJoinViewModel> source, double threshold)
    : LayoutDashboardItem(std::move(source), DaysWithinLimit(threshold),
                          &TextResourceSet3::DashboardText6) {}

std::shared_ptr<DayCountLimitItem> DayCountLimitItem::Create(
    const std::shared_ptr<StoreJoinViewModel>& source) {
  return std::make_shared<DayCountLimitItem>(
      source,
      ParameterCache::GetParameter(ParameterGroup::Standard, ParameterId::DayCountLimit, 21.0));
}

}  // namespace velkaro
