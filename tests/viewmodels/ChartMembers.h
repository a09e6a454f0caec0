#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/FakeServerApi.h"
#include "tests/viewmodels/ChartProbe.h"
#include "tests/viewmodels/ScriptedAnswers.h"

namespace velkaro::test {

// One chart view model class as the tests of all of them drive it.
struct ChartMember {
  const char* Name;
  // Its chart operation.
  const char* Operation;
  // The loads its construction starts.
  int LoadsAtStart;
  // Whether it waits for an entity or subject before it loads.
  bool NeedsRecord;
  // Whether a failure leaves the empty result in Data rather than the last one.
  bool EmptiesOnFailure;
  // Whether its record is a subject rather than an entity.
  bool OfSubject;
  // Answers the chart operation from the answers and the markers' operations with empty replies.
  std::function<void(testing::FakeServerApi&, std::shared_ptr<ScriptedAnswers>)> Script;
  // Made for the entity or subject of that number, or for none.
  std::function<std::unique_ptr<ChartProbe>(std::optional<int32_t>)> Make;
};

// The six entity chart view models and the recent period view model.
std::vector<ChartMember> ChartMembers();

}  // namespace velkaro::test
