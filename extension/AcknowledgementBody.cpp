#include "extension/AcknowledgementBody.h"

#include <algorithm>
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

// The text as it stands, when it is a list of JSON numbers and strings: read as the elements of
// one array, so that a comma inside a quoted id is part of that id.
std::optional<std::string> IdsOfText(std::string_view text) {
  const std::optional<PlatformValue> parsed =
      platform::ios::ParseJson("[" + std::string(text) + "]");
  const platform::ios::PlatformArray* items = parsed ? parsed->AsArray() : nullptr;
  if (items == nullptr || items->empty() ||
      !std::all_of(items->begin(), items->end(), IsNumberOrString)) {
    return std::nullopt;
  }
  return std::string(text);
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
