#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "server/records/StatusEntryRecord.h"

namespace velkaro {

// The status entries of an entity in a window.
struct EventsReply {
  std::vector<StatusEntryRecord> Items{};
};

BOOST_DESCRIBE_STRUCT(EventsReply, (), (Items))

}  // namespace velkaro
