/*
 * Describes a row's members to Boost.Describe and gives the JSON record code its table name and
 * primary key.
 */
#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/json/RecordOptions.h"

namespace platform::cache {

// A row of a store file.
struct CacheEntryRow {
  std::string Key;
  std::string Value;
  std::optional<int64_t> Expires;
};
// A new field has to be listed here too, or code that walks the description misses it.
BOOST_DESCRIBE_STRUCT(CacheEntryRow, (), (Key, Value, Expires))

inline json::RecordOptions RecordOptionsOf(std::type_identity<CacheEntryRow>) {
  return {.Table = "CacheEntry", .Members = {{"Key", {.PrimaryKey = true}}}};
}

}  // namespace platform::cache
