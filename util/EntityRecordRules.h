#pragma once

#include <cstdint>
#include <vector>

#include "server/records/MainEntityRecord.h"

namespace velkaro {

// Rules and whole-day counts over one entity. Counts are the whole days from a date of the record
// to now, both taken as instants, so they do not depend on the local zone; an absent date
// counts 0.
class EntityRecordRules {
 public:
  EntityRecordRules() = delete;

  // The record's own category tests, with the same literals.
  static bool IsStatusA(const MainEntityRecord& record);
  static bool IsStatusB(const MainEntityRecord& record);
  static bool IsStatusC(const MainEntityRecord& record);
  // Every kind but 3, 4, 6, 7 and 13.
  static bool IsCountableStatus(const MainEntityRecord& record);
  // ElapsedDays against the stored ElapsedDaysLimit (266 when none is stored), read at each call.
  static bool HasReachedElapsedDaysThreshold(const MainEntityRecord& record);

  // Whole days since Date11; negative for a date to come.
  static int32_t DaysSinceTwelfthDate(const MainEntityRecord& record);
  // Whole days since Date8; negative for a date to come.
  static int32_t DaysSinceNinthDate(const MainEntityRecord& record);
  // The days an entity has been under way: those since Date8.
  static int32_t ElapsedDays(const MainEntityRecord& record);
  // The days left of 280.
  static int32_t DaysRemaining(const MainEntityRecord& record);

  // Sets each record's current event (Ref6) to the stored event whose key is its Ref4, or to none,
  // with one query for the whole list; returns the list. A failing query leaves the records as
  // they were.
  static std::vector<MainEntityRecord>& AttachCurrentEvents(std::vector<MainEntityRecord>& records);
};

}  // namespace velkaro
