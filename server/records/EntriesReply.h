#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "server/records/KeyedDateRecord.h"

namespace velkaro {

// The dated entries of an entity or a subject in a window.
struct EntriesReply {
  std::vector<KeyedDateRecord> Items{};
};

BOOST_DESCRIBE_STRUCT(EntriesReply, (), (Items))

}  // namespace velkaro
