#pragma once

#include <boost/json/object.hpp>
#include <string_view>

namespace platform::json {

// A record member of this type receives every JSON member the record does not map, and they are
// written back after the mapped ones, unchanged and in their order. Each is kept as its JSON text,
// where a number that no double holds and writes as exactly keeps the text it came as.
struct UnmappedMembers {
  // Each member's value as JSON text.
  boost::json::object Texts;

  // A member of a key kept before takes the new text at its place.
  void Keep(std::string_view key, std::string_view text);
  // The members' values; a number kept as its text is the double nearest it.
  boost::json::object Values() const;

  bool operator==(const UnmappedMembers&) const = default;
};

}  // namespace platform::json
