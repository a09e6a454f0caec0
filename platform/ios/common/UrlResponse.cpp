/*
 * Renders reply bodies, reply heads and errors as text; header values and messages go in without
 * escaping.
 */
#include "platform/ios/common/UrlResponse.h"

#include <cstdio>

namespace platform::ios {

std::string ResponseData::Description() const {
  constexpr std::size_t kShown = 24;
  std::string hex;
  for (std::size_t i = 0; i < Bytes.size() && i < kShown; ++i) {
    char digits[3];
    // Without the cast a negative char would be widened: byte 0x80 would print as "ffffff80",
    // which the buffer of two digits and a terminator cuts to "ff".
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(Bytes[i]));
    hex += digits;
  }
  if (Bytes.size() > kShown) hex += "...";
  return "{length = " + std::to_string(Bytes.size()) + ", bytes = 0x" + hex + "}";
}

std::string HttpUrlResponse::Description() const {
  std::string text =
      "{ URL: " + Url + " } { Status Code: " + std::to_string(StatusCode) + ", Headers {\n";
  for (const auto& [name, value] : Headers) text += "    \"" + name + "\" = \"" + value + "\";\n";
  return text + "} }";
}

std::string UrlError::Description() const {
  return "Error Domain=UrlErrorDomain Code=" + std::to_string(Code) + " \"" + Message +
         "\" UserInfo={FailingUrl=" + Url + "}";
}

}  // namespace platform::ios
