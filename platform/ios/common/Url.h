#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::ios {

// An absolute http or https address.
class Url {
 public:
  // Absent for a text that makes no URL: another scheme, no host, white space, control or other
  // characters that an address may not hold, or a broken percent escape.
  static std::optional<Url> FromText(std::string_view text);

  const std::string& AbsoluteString() const { return text_; }
  std::string Description() const { return text_; }
  bool operator==(const Url&) const = default;

 private:
  explicit Url(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace platform::ios
