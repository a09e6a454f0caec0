#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/RecordOptions.h"

namespace velkaro {

// A record whose key is shown through a fixed mapping of eight keys to texts of the text
// tables; other keys show as they are. Keys match after the text search's case folding.
struct TextMappedRecord {
  int64_t Number64{};
  std::optional<std::string> Key{};
  bool Flag = true;

  // A missing key is none of the eight.
  bool IsKnownKey() const;
  // The mapped text of a known key, the stored key otherwise, empty for a missing key.
  std::string DisplayText() const;
};

// DisplayText is listed for the cells that bind it; JSON and SQL skip computed members.
BOOST_DESCRIBE_STRUCT(TextMappedRecord, (), (Number64, Key, Flag, DisplayText))

inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<TextMappedRecord>) {
  return {.Members = {{"Number64", {.PrimaryKey = true}}}};
}

}  // namespace velkaro
