/*
 * Builds the text form of a path: "$", then the lead's segments, then the pushed ones. Member
 * "items" followed by index 3 gives "$.items[3]".
 */
#include "platform/json/JsonPath.h"

namespace platform::json {

std::string JsonPath::ToString() const {
  std::string text = "$";
  if (lead_ != nullptr) lead_->Write(text);
  for (const auto& segment : segments_) {
    if (segment.IsIndex) {
      AppendIndex(text, segment.Index);
    } else {
      AppendMember(text, segment.Member);
    }
  }
  return text;
}

void JsonPath::AppendMember(std::string& text, std::string_view member) {
  text += '.';
  text += member;
}

void JsonPath::AppendIndex(std::string& text, std::size_t index) {
  text += '[' + std::to_string(index) + ']';
}

}  // namespace platform::json
