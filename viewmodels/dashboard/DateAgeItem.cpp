/*
 * Turns an age limit in months into a UTC cutoff and filters records by it. Create reads the
 * limit, CutoffBefore converts it and the constructor binds the result into the predicate, so the
 * cutoff stays fixed while the tile lives.
 */
#include "viewmodels/dashboard/DateAgeItem.h"

#include <cmath>
#include <utility>

#include "platform/core/Error.h"
#include "platform/locator/Locator.h"
#include "resources/TextResourceSet3.h"
#include "util/EntityRecordRules.h"
#include "util/ParameterCache.h"
#include "util/ParameterGroup.h"
#include "util/ParameterId.h"

namespace velkaro {

namespace {

// More months than the calendar holds.
constexpr double MonthLimit = 12.0 * 10000.0;

// An absent cutoff fails the first test for every record, and a record without Date1 is left out.
// Ticks are compared directly, so both dates must be in UTC.
DashboardItemBase::Predicate DueBy(std::optional<platform::core::DateTime> cutoff) {
  return [cutoff](const MainEntityRecord& record) {
    return cutoff && record.IsCategoryB() && EntityRecordRules::IsCountableStatus(record) &&
           record.Date1 && record.Date1->Ticks() <= cutoff->Ticks();
  };
}

}  // namespace

DateAgeItem::DateAgeItem(std::shared_ptr<StoreJoinViewModel> source,
                         std::optional<platform::core::DateTime> cutoff)
    : DashboardItemBase(std::move(source), DueBy(cutoff), &TextResourceSet3::DashboardText8,
                        {1, 5, 0, 0, 1}) {}

// The fraction is cut toward zero: 14.9 goes back 14 months, and -2.5 moves forward 2.
std::optional<platform::core::DateTime> DateAgeItem::CutoffBefore(double months) {
  // NaN, infinities and huge values must be stopped before the cast to int, which is undefined for
  // values out of range.
  if (!std::isfinite(months) || std::fabs(months) >= MonthLimit) return std::nullopt;
  try {
    return platform::core::DateTime::Now()
        .AddMonths(-static_cast<int>(std::trunc(months)))
        .ToUniversalTime();
  } catch (const platform::core::Error&) {
    return std::nullopt;
  }
}

std::shared_ptr<DateAgeItem> DateAgeItem::Create(
    const std::shared_ptr<StoreJoinViewModel>& source) {
  const double months =
      ParameterCache::GetParameter(ParameterGroup::Standard, ParameterId::DateAgeLimit, 14.0);
  std::optional<platform::core::DateTime> cutoff = CutoffBefore(months);
  if (!cutoff) {
    platform::locator::Locator::Current().GetLogger<DateAgeItem>()->Warn(
        "The date age limit leaves the calendar; the tile counts nothing.");
  }
  return std::make_shared<DateAgeItem>(source, cutoff);
}

}  // namespace velkaro
