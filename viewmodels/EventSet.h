#pragma once

#include <memory>
#include <vector>

#include "server/records/EventRecord.h"
#include "server/records/MainEntityRecord.h"

namespace velkaro {

// Stored events linked with their parents, their entities and the entities' details. The set
// owns the entities, which events hold weakly, so the links make no cycle; a set handed on keeps
// every link alive.
struct EventSet {
  // By key.
  std::vector<std::shared_ptr<EventRecord>> Events;
  // The entities with an event key, by that key.
  std::vector<std::shared_ptr<MainEntityRecord>> Entities;
};

}  // namespace velkaro
