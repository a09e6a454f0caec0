#pragma once

#include <memory>

#include "server/records/EventRecord.h"

namespace velkaro {

// Links events to their parents. Server keys can make an event its own ancestor; such a link
// would make the events own each other, so it is never made.
class EventParentLink {
 public:
  EventParentLink() = delete;

  // Makes parent the event's parent unless the event is the parent or one of its ancestors;
  // returns whether it did. A null parent clears nothing and gives false.
  static bool TryLink(EventRecord& event, std::shared_ptr<const EventRecord> parent);
};

}  // namespace velkaro
