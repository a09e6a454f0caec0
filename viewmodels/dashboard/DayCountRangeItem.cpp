/*
 * Selects countable records whose day count lies between two limits. Create reads both parameters
 * and the predicate captures them, so the tile keeps its range for life.
 */
#include "viewmodels/dashboard/DayCountRangeItem.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "resources/TextResourceSet3.h"
#include "util/EntityRecordRules.h"
#include "util/ParameterCache.h"
#include "util/ParameterGroup.h"
#include "util/ParameterId.h"

namespace velkaro {

namespace {

DashboardItemBase::Predicate DayCountWithin(double low, double high) {
  return [low, high](const MainEntityRecord& record) {
    const std::optional<int32_t> days = record.DaysSinceDate10();
    // Without a day count there is nothing to compare, and the dereference below needs a value.
    if (!days) return false;
    const auto value = static_cast<double>(*days);
    // Both ends belong to the range: 40 to 200 accepts 40 and 200 but refuses 39 and 201. A low
    // above high selects nothing.
    return low <= value && value <= high && EntityRecordRules::IsCountableStatus(record);
  };
}

}  // namespace

DayCountRangeItem::DayCountRangeItem(std::shared_ptr<StoreJoinViewModel> source, double low,
                                     double high)
    : LayoutDashboardItem(std::move(source), DayCountWithin(low, high),
                          &TextResourceSet3::DashboardText7) {}

std::shared_ptr<DayCountRangeItem> DayCountRangeItem::Create(
    const std::shared_ptr<StoreJoinViewModel>& source) {
  const double low =
      ParameterCache::GetParameter(ParameterGroup::Standard, ParameterId::DayCountRangeLow, 40.0);
  const double high =
      ParameterCache::GetParameter(ParameterGroup::Standard, ParameterId::DayCountRangeHigh, 200.0);
  return std::make_shared<DayCountRangeItem>(source, low, high);
}

}  // namespace velkaro
