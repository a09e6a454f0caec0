/*
 * Checks that an id can stand as one URL path segment, and encodes it as such. Both sides use
 * IsUnreserved, so a valid id passes through PathSegment unchanged.
 */
#include "extension/InstallationId.h"

#include <algorithm>

namespace velkaro::extension {

namespace {

constexpr std::size_t MaxLength = 128;

// Written as ranges, so the answer does not vary with the locale as isalnum's can.
bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '~' || c == '-';
}

}  // namespace

bool InstallationId::IsValid(std::string_view id) {
  if (id.empty() || id.size() > MaxLength || id == "." || id == "..") return false;
  return std::all_of(id.begin(), id.end(), IsUnreserved);
}

std::optional<std::string> InstallationId::FromValue(const platform::ios::PlatformValue* value) {
  const std::string* id = value ? value->AsText() : nullptr;
  if (id == nullptr || !IsValid(*id)) return std::nullopt;
  return *id;
}

std::string InstallationId::PathSegment(std::string_view id) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string segment;
  for (const char c : id) {
    if (IsUnreserved(c)) {
      segment += c;
      continue;
    }
    // Without the cast a signed char above 0x7f could give a negative index; the byte 0xE9 becomes
    // "%E9".
    const auto byte = static_cast<unsigned char>(c);
    segment += '%';
    segment += Hex[byte >> 4];
    segment += Hex[byte & 0x0f];
  }
  return segment;
}

}  // namespace velkaro::extension
