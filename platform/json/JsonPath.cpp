#include "platform/json/JsonPath.h"

namespace platform::json {

std::string JsonPath::ToString() const {
  std::string text = "$";
  for (const auto& segment : segments_) {
    if (const auto* member = std::get_if<std::string_view>(&segment)) {
      text += '.';
      text += *member;
    } else {
      text += '[' + std::to_string(std::get<std::size_t>(segment)) + ']';
    }
  }
  return text;
}

}  // namespace platform::json
