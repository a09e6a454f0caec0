/*
 * Stores members as JSON text under their keys; Keep does not check the text, which is parsed only
 * when Values is called.
 */
#include "platform/json/UnmappedMembers.h"

#include "platform/json/JsonText.h"

namespace platform::json {

void UnmappedMembers::Keep(std::string_view key, std::string_view text) {
  Texts.insert_or_assign(key, boost::json::string(text));
}

boost::json::object UnmappedMembers::Values() const {
  boost::json::object values;
  for (const auto& member : Texts)
    values.emplace(member.key(), ParseJson(member.value().get_string()));
  return values;
}

}  // namespace platform::json
