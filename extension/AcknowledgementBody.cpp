#include "extension/AcknowledgementBody.h"

#include <cmath>
#include <string_view>

#include "platform/ios/common/PlatformJson.h"
#include "platform/ios/common/SystemLog.h"

namespace velkaro::extension {

namespace {

using platform::ios::PlatformValue;

bool IsNumberOrString(const PlatformValue& value) { return value.IsNumber() || value.IsText(); }

// A number too large for a double parses as infinite; JSON cannot carry it.
bool IsNonFinite(const PlatformValue& value) {
  const std::optional<double> number =
      value.Kind() == platform::ios::PlatformValueKind::Double ? value.AsDouble() : std::nullopt;
  return number && !std::isfinite(*number);
}

// The text as it stands, when every comma-separated part of it is a JSON number or string.
std::optional<std::string> IdsOfText(std::string_view text) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view part = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::optional<PlatformValue> parsed = platform::ios::ParseJson(part);
    if (!parsed || !IsNumberOrString(*parsed)) return std::nullopt;
    if (comma == std::string_view::npos) return std::string(text);
    start = comma + 1;
  }
}

std::optional<std::string> IdsOfArray(const platform::ios::PlatformArray& items) {
  std::string ids;
  for (const PlatformValue& item : items) {
    if (!IsNumberOrString(item)) continue;
    if (IsNonFinite(item)) {
      platform::ios::SystemLog::Log("Left out of the acknowledgement, not a finite number: %@",
                                    item);
      continue;
    }
    if (!ids.empty()) ids += ',';
    ids += platform::ios::SerializeJson(item);
  }
  if (ids.empty()) return std::nullopt;
  return ids;
}

}  // namespace

std::optional<std::string> AcknowledgementBody(const PlatformValue& ids) {
  std::optional<std::string> list;
  if (const std::string* text = ids.AsText()) {
    list = IdsOfText(*text);
  } else if (ids.IsNumber()) {
    list = IdsOfText(ids.Description());
  } else if (const platform::ios::PlatformArray* items = ids.AsArray()) {
    list = IdsOfArray(*items);
  }
  if (!list) return std::nullopt;
  return "{ \"Notifications\":[" + *list + "]}";
}

}  // namespace velkaro::extension
