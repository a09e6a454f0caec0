#include "platform/json/JsonPath.h"

namespace platform::json {

std::string JsonPath::ToString() const {
  std::string text = "$";
  for (const auto& segment : segments_) {
    if (!segment.IsIndex) {
      text += '.';
      text += segment.Member;
    } else {
      text += '[' + std::to_string(segment.Index) + ']';
    }
  }
  return text;
}

}  // namespace platform::json
