#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "platform/json/RecordOptions.h"
#include "server/records/ParentValueRecord.h"

namespace velkaro {

// Every parameter group, flattened into rows by the download.
struct ParentValueList {
  std::vector<ParentValueRecord> Items{};
};

BOOST_DESCRIBE_STRUCT(ParentValueList, (), (Items))

inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<ParentValueList>) {
  return {.Members = {{"Items", {.Required = true}}}};
}

}  // namespace velkaro
