#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace velkaro {

// The kind of an event; an entity event is measured by the day, the others by the hour.
enum class EventKind : int32_t {
  None = 0,
  EntityEvent = 1,
  HealthEvent = 2,
  SystemEvent = 3,
  NoteEvent = 4,
};

BOOST_DESCRIBE_ENUM(EventKind, None, EntityEvent, HealthEvent, SystemEvent, NoteEvent)

}  // namespace velkaro
