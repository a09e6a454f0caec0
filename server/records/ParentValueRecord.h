#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/RecordOptions.h"
#include "server/records/ChildValueRecord.h"

namespace velkaro {

// A parameter group with its values: the group's key and its children.
struct ParentValueRecord {
  std::optional<std::string> Key{};
  std::vector<ChildValueRecord> Children{};
};

BOOST_DESCRIBE_STRUCT(ParentValueRecord, (), (Key, Children))

inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<ParentValueRecord>) {
  return {.Members = {{"Children", {.Required = true}}}};
}

}  // namespace velkaro
