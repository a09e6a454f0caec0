#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// The value of an Authorization field: a scheme and an optional parameter ("Bearer <token>").
class AuthenticationHeaderValue {
 public:
  explicit AuthenticationHeaderValue(std::string scheme,
                                     std::optional<std::string> parameter = std::nullopt);

  const std::string& Scheme() const { return scheme_; }
  const std::optional<std::string>& Parameter() const { return parameter_; }

  // "scheme" or "scheme parameter".
  std::string ToString() const;
  // Splits at the first run of spaces; an empty text has no scheme and gives none.
  static std::optional<AuthenticationHeaderValue> Parse(std::string_view text);

  bool operator==(const AuthenticationHeaderValue&) const = default;

 private:
  std::string scheme_;
  std::optional<std::string> parameter_;
};

}  // namespace platform::net
