#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// Builds a request URL below a base address. Values never splice into the URL: each path value
// is one percent-encoded segment and each query value one percent-encoded parameter, so no text
// can change the path or add parameters.
class UrlBuilder {
 public:
  // baseAddress: an absolute URL whose path is kept, e.g. "https://host/velkaro.api". Whether its
  // scheme may be sent is the transport's rule (RequireSecureUrl).
  explicit UrlBuilder(std::string baseAddress);

  // Appends a path template such as "items/{id}/children" below the current path; every {name}
  // is replaced by its encoded value. A name without a value throws ArgumentMissingError, a
  // malformed template ArgumentError.
  UrlBuilder& AppendPath(std::string_view pathTemplate,
                         const std::map<std::string, std::string, std::less<>>& values = {});
  // Adds name=value; an absent value adds nothing.
  UrlBuilder& AddQuery(std::string_view name, const std::optional<std::string>& value);

  const std::string& ToString() const { return url_; }

  // An absolute reference stays as it is; a relative one is appended to the base's path.
  static std::string Combine(std::string_view baseAddress, std::string_view reference);
  // Whether the reference starts with a scheme and "://", in any case ("HTTPS://h" is absolute).
  static bool IsAbsolute(std::string_view reference);

 private:
  std::string url_;
  bool hasQuery_ = false;
};

}  // namespace platform::net
