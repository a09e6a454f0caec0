#include "util/EntityRecordRules.h"

#include <optional>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

namespace velkaro {

using platform::core::DateTime;

namespace {

constexpr int32_t DaysToTerm = 280;

int32_t WholeDaysSince(const std::optional<DateTime>& date) {
  if (!date) return 0;
  // Any span between two valid dates is far inside 32 bits of days.
  return static_cast<int32_t>((DateTime::Now().Ticks() - date->Ticks()) /
                              platform::core::TimeSpan::TicksPerDay);
}

}  // namespace

bool EntityRecordRules::IsStatusA(const MainEntityRecord& record) { return record.IsCategoryA(); }

bool EntityRecordRules::IsStatusB(const MainEntityRecord& record) { return record.IsCategoryB(); }

bool EntityRecordRules::IsStatusC(const MainEntityRecord& record) { return record.IsCategoryC(); }

bool EntityRecordRules::IsCountableStatus(const MainEntityRecord& record) {
  switch (static_cast<int32_t>(record.Kind)) {
    case 3:
    case 4:
    case 6:
    case 7:
    case 13:
      return false;
    default:
      return true;
  }
}

int32_t EntityRecordRules::DaysSinceTwelfthDate(const MainEntityRecord& record) {
  return WholeDaysSince(record.Date11);
}

int32_t EntityRecordRules::DaysSinceNinthDate(const MainEntityRecord& record) {
  return WholeDaysSince(record.Date8);
}

int32_t EntityRecordRules::ElapsedDays(const MainEntityRecord& record) {
  return DaysSinceNinthDate(record);
}

int32_t EntityRecordRules::DaysRemaining(const MainEntityRecord& record) {
  return DaysToTerm - ElapsedDays(record);
}

}  // namespace velkaro
