/*
 * Converts between the text of an authorization value and its scheme and parameter; Parse goes
 * through the constructor, so its results meet the same rule for the scheme.
 */
#include "platform/net/AuthenticationHeaderValue.h"

#include <algorithm>

#include "platform/core/Error.h"

namespace platform::net {

AuthenticationHeaderValue::AuthenticationHeaderValue(std::string scheme,
                                                     std::optional<std::string> parameter)
    : scheme_(std::move(scheme)), parameter_(std::move(parameter)) {
  // Checks the member, as the argument has already been moved from.
  if (scheme_.empty() || scheme_.find(' ') != std::string::npos) {
    throw core::ArgumentError("An authentication scheme is one non-empty word.");
  }
}

std::string AuthenticationHeaderValue::ToString() const {
  return parameter_ ? scheme_ + " " + *parameter_ : scheme_;
}

std::optional<AuthenticationHeaderValue> AuthenticationHeaderValue::Parse(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::nullopt;
  text.remove_prefix(begin);
  const size_t space = text.find(' ');
  if (space == std::string_view::npos) return AuthenticationHeaderValue(std::string(text));
  std::string_view parameter = text.substr(space);
  // With nothing but spaces left, find gives npos and min caps it at the size. "Basic " therefore
  // yields an empty parameter, not an absent one.
  parameter.remove_prefix(std::min(parameter.find_first_not_of(' '), parameter.size()));
  return AuthenticationHeaderValue(std::string(text.substr(0, space)), std::string(parameter));
}

}  // namespace platform::net
