#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <string>

#include "platform/json/RecordOptions.h"

namespace velkaro {

// The row that names the schema of the local database's tables.
struct SchemaMarker {
  std::string Name{};
  int32_t Version{};
};

BOOST_DESCRIBE_STRUCT(SchemaMarker, (), (Name, Version))

// Keyed by name, so writing the marker again at every launch replaces its row.
inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<SchemaMarker>) {
  return {.Members = {{"Name", {.PrimaryKey = true}}}};
}

}  // namespace velkaro
