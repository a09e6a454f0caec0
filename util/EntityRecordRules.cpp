/*
 * Answers questions about single records and attaches stored events to a list of them. The day
 * counts share one helper that subtracts instants, and both the threshold and the remaining days
 * build on ElapsedDays. AttachCurrentEvents gathers the keys, runs its query to the end and only
 * then writes to the records.
 */
#include "util/EntityRecordRules.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/sql/TableQuery.h"
#include "server/database/LocalDatabase.h"
#include "server/records/EventRecord.h"
#include "util/ParameterCache.h"

namespace velkaro {

using platform::core::DateTime;
using platform::core::DateTimeKind;

namespace {

constexpr int32_t DaysToTerm = 280;

// The division drops the fraction toward zero: 36 hours ago gives 1, 36 hours ahead gives -1, and
// less than a day either way gives 0, the same as an absent date.
int32_t WholeDaysSince(const std::optional<DateTime>& date) {
  if (!date) return 0;
  // The store and the JSON reader give universal instants; only a local value needs converting.
  const DateTime instant = date->Kind() == DateTimeKind::Local ? date->ToUniversalTime() : *date;
  // Any span between two valid dates is far inside 32 bits of days.
  return static_cast<int32_t>((DateTime::UtcNow() - instant).Ticks() /
                              platform::core::TimeSpan::TicksPerDay);
}

}  // namespace

bool EntityRecordRules::IsStatusA(const MainEntityRecord& record) { return record.IsCategoryA(); }

bool EntityRecordRules::IsStatusB(const MainEntityRecord& record) { return record.IsCategoryB(); }

bool EntityRecordRules::IsStatusC(const MainEntityRecord& record) { return record.IsCategoryC(); }

// Kinds are compared by number, and one that is not listed counts, so a newly added kind is
// countable until it is put here.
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

bool EntityRecordRules::HasReachedElapsedDaysThreshold(const MainEntityRecord& record) {
  const double limit =
      ParameterCache::GetParameter(ParameterGroup::Standard, ParameterId::ElapsedDaysLimit, 266.0);
  // Compared as doubles, so a stored limit may have a fraction: 266.5 is first reached at 267
  // days.
  return static_cast<double>(ElapsedDays(record)) >= limit;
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

// Not clamped: 290 elapsed days give -10, and a record without Date8 gives the full 280.
int32_t EntityRecordRules::DaysRemaining(const MainEntityRecord& record) {
  return DaysToTerm - ElapsedDays(record);
}

std::vector<MainEntityRecord>& EntityRecordRules::AttachCurrentEvents(
    std::vector<MainEntityRecord>& records) {
  std::vector<std::string> keys;
  keys.reserve(records.size());
  for (const MainEntityRecord& record : records) {
    if (record.Ref4) keys.push_back(*record.Ref4);
  }
  std::unordered_map<std::string, std::shared_ptr<const EventRecord>> firstByKey;
  LocalDatabase::Connection()
      .Table<EventRecord>()
      .Where(platform::sql::Col(&EventRecord::Ref1).In(keys))
      .ForEach([&](EventRecord&& row) {
        // Of several events with the same key, the first one delivered is kept.
        if (!row.Ref1 || firstByKey.contains(*row.Ref1)) return;
        // Copied out beforehand, because the row is moved from in the next statement and the order
        // in which arguments are evaluated is not fixed.
        std::string key = *row.Ref1;
        firstByKey.emplace(std::move(key), std::make_shared<const EventRecord>(std::move(row)));
      });
  for (MainEntityRecord& record : records) {
    const auto found = record.Ref4 ? firstByKey.find(*record.Ref4) : firstByKey.end();
    // Records with equal keys share one event object, and an event set earlier is cleared when
    // nothing matches.
    record.Ref6 = found == firstByKey.end() ? nullptr : found->second;
  }
  return records;
}

}  // namespace velkaro
