#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ios/common/PlatformValue.h"

namespace velkaro::extension {

// The installation id names the last segment of the acknowledgement URL, so only ids that can
// stand there unchanged are accepted: 1 to 128 of the characters A-Z, a-z, 0-9, '.', '_', '~'
// and '-', and not "." or "..", which a URL reads as a step within the path.
class InstallationId {
 public:
  static bool IsValid(std::string_view id);

  // The id of the push's value, when it is a text and valid.
  static std::optional<std::string> FromValue(const platform::ios::PlatformValue* value);

  // The id percent-encoded as one path segment: every byte but the characters above is escaped,
  // so even an id that skipped the check could not add to the path.
  static std::string PathSegment(std::string_view id);
};

}  // namespace velkaro::extension
