#pragma once

#include <memory>
#include <optional>

#include "platform/core/DateTime.h"
#include "viewmodels/dashboard/DashboardItemBase.h"

namespace velkaro {

// A dashboard tile: the countable records of category B whose reference date is at or before
// the cutoff. Without a cutoff it counts nothing.
class DateAgeItem final : public DashboardItemBase {
 public:
  // The cutoff in UTC, as the stored dates are.
  DateAgeItem(std::shared_ptr<StoreJoinViewModel> source,
              std::optional<platform::core::DateTime> cutoff);
  // The cutoff is now, by the local calendar, moved back by the parameter's whole months; one
  // that leaves the calendar is logged and makes none.
  static std::shared_ptr<DateAgeItem> Create(const std::shared_ptr<StoreJoinViewModel>& source);
  // Now moved back by the whole months of the value, in UTC; none when that leaves the calendar.
  static std::optional<platform::core::DateTime> CutoffBefore(double months);
};

}  // namespace velkaro
