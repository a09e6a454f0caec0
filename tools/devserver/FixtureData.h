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
#include "tools/devserver/DevServerOptions.h"

namespace velkaro::devserver {

// The collections the server serves, made from a seed: the same seed, sizes and reference time
// give the same records.
struct FixtureData {
  // Changed over the 30 days before the reference time; nine in ten are current (State 1).
  std::vector<MainEntityRecord> Entities;
  // One for each entity with an event key, under that key.
  std::vector<EventRecord> Events;
  // One for each entity.
  std::vector<DetailRecord> Details;
  // Twelve keys with the eight mapped ones among them, then numbered ones; entities belong to
  // them in turn.
  std::vector<TextMappedRecord> SubjectLabels;
  std::vector<DataRecord43> Subjects;
  ParentValueList Parameters;
  std::vector<WorkspaceInfo> Workspaces;
  RightsSet Rights;

  // The seed, the sizes and the rights of the options; rights are member names of RightId and
  // FeatureId (others are an ArgumentError), none: all. A size below zero, more events or details
  // than entities, or fewer parameter rows than the app reads is an ArgumentError.
  static FixtureData Generate(const DevServerOptions& options, platform::core::DateTime reference);

  // Changes the next count entities in turn (and their events): changed at now, and every fifth
  // of them with State and the event's Number1 2.
  void Advance(int32_t count, platform::core::DateTime now);

 private:
  size_t nextAdvance_ = 0;
  int64_t advanced_ = 0;
};

}  // namespace velkaro::devserver
