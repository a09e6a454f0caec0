#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "server/records/DataRecord43.h"
#include "server/records/DetailRecord.h"
#include "server/records/EventRecord.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/ParentValueList.h"
#include "server/records/RightsSet.h"
#include "server/records/TextMappedRecord.h"
#include "server/records/WorkspaceInfo.h"

namespace velkaro::devserver {

// The collections the server serves, made from a seed: the same seed, count and reference time
// give the same records.
struct FixtureData {
  // Changed over the 30 days before the reference time; about half have an event key.
  std::vector<MainEntityRecord> Entities;
  // One for each entity with an event key, under that key.
  std::vector<EventRecord> Events;
  // One for each entity.
  std::vector<DetailRecord> Details;
  // The eight keys with mapped labels among them; entities belong to them in turn.
  std::vector<TextMappedRecord> SubjectLabels;
  std::vector<DataRecord43> Subjects;
  ParentValueList Parameters;
  std::vector<WorkspaceInfo> Workspaces;
  RightsSet Rights;

  // rights: member names of RightId and FeatureId (others are an ArgumentError); none: all.
  static FixtureData Generate(uint64_t seed, int32_t entities, platform::core::DateTime reference,
                              const std::optional<std::vector<std::string>>& rights);

  // Changes the next count entities in turn (and their events): changed at now, and every fifth
  // of them with State and the event's Number1 2.
  void Advance(int32_t count, platform::core::DateTime now);

 private:
  size_t nextAdvance_ = 0;
  int64_t advanced_ = 0;
};

}  // namespace velkaro::devserver
