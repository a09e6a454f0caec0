#pragma once

#include <optional>
#include <string>

#include "platform/ios/common/PlatformValue.h"

namespace velkaro::extension {

// The body of the acknowledgement, { "Notifications":[ids]}, from the push's scheduled
// notification ids. The ids go into the array as the push gives them, but only as JSON numbers
// and strings, so no value can add members or end the document early:
// - a text is taken as a comma-separated list, as the elements of a JSON array, each of which
//   must be a JSON number or string;
// - a number is taken as its text;
// - an array contributes its number and string elements; a number too large to be finite is
//   left out, with a line in the system log.
// Anything else, or no id at all, gives no body.
std::optional<std::string> AcknowledgementBody(const platform::ios::PlatformValue& ids);

}  // namespace velkaro::extension
