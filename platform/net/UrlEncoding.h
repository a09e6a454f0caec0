#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

// Percent-encodes every byte except the unreserved characters (letters, digits, "-._~"), so the
// result can stand as one path segment or one query value and never adds structure to a URL.
std::string PercentEncode(std::string_view text);

// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// The application/x-www-form-urlencoded form of the fields, in their order: names and values
// percent-encoded as above, except that a space becomes '+'.
std::string FormUrlEncode(const FormFields& fields);

}  // namespace platform::net
