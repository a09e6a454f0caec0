/*
 * Builds notification content from a push or from its delivered form, writes that form, and wraps
 * content in a request with a random identifier. Both readers go through TextMember and SoundOf,
 * so a missing or wrongly typed member gives an empty text or an absent sound instead of an error.
 * ToDeliveredValue and FromDeliveredValue share their member names, so a name changed in one must
 * change in the other.
 */
#include "platform/ios/common/NotificationContent.h"

#include <cstdio>
#include <random>

#include "platform/ios/common/PlatformJson.h"

namespace platform::ios {

namespace {

// A missing key and a value that is not a text both give an empty string, so callers cannot tell
// them apart from an empty text.
std::string TextMember(const PlatformDictionary& object, std::string_view key) {
  const PlatformValue* value = object.Find(key);
  const std::string* text = value ? value->AsText() : nullptr;
  return text ? *text : std::string();
}

// Takes a plain text or a dictionary whose "name" is the text: "a.wav" and {"name": "a.wav"} give
// the same named sound. Other members of the dictionary are not read.
std::optional<NotificationSound> SoundOf(const PlatformValue* value) {
  if (value == nullptr) return std::nullopt;
  const std::string* name = value->AsText();
  if (const PlatformDictionary* critical = value->AsDictionary()) {
    const PlatformValue* inner = critical->Find("name");
    name = inner ? inner->AsText() : nullptr;
  }
  if (name == nullptr || name->empty()) return std::nullopt;
  if (*name == "default") return NotificationSound::Default();
  return NotificationSound::Named(*name);
}

}  // namespace

NotificationContent NotificationContent::FromPush(const PlatformDictionary& push) {
  NotificationContent content;
  // Set before "aps" is looked at, so a push without a usable "aps" still carries its user info.
  content.UserInfo = push;
  const PlatformValue* apsValue = push.Find("aps");
  const PlatformDictionary* aps = apsValue ? apsValue->AsDictionary() : nullptr;
  if (aps == nullptr) return content;
  if (const PlatformValue* alert = aps->Find("alert")) {
    if (const std::string* body = alert->AsText()) {
      content.Body = *body;
    } else if (const PlatformDictionary* parts = alert->AsDictionary()) {
      content.Title = TextMember(*parts, "title");
      content.Subtitle = TextMember(*parts, "subtitle");
      content.Body = TextMember(*parts, "body");
    }
  }
  // The number check matters because LongLongValue also reads texts: without it a badge of "5"
  // would be taken as 5.
  if (const PlatformValue* badge = aps->Find("badge"); badge && badge->IsNumber()) {
    content.Badge = badge->LongLongValue();
  }
  content.Sound = SoundOf(aps->Find("sound"));
  content.CategoryIdentifier = TextMember(*aps, "category");
  return content;
}

bool NotificationContent::IsMutable(const PlatformDictionary& push) {
  const PlatformValue* apsValue = push.Find("aps");
  const PlatformDictionary* aps = apsValue ? apsValue->AsDictionary() : nullptr;
  const PlatformValue* flag = aps ? aps->Find("mutable-content") : nullptr;
  // A flag of true or "1" does not count, since neither is a number here.
  return flag && flag->IsNumber() && flag->LongLongValue() == 1;
}

PlatformDictionary NotificationContent::ToDeliveredValue() const {
  return PlatformDictionary{
      {"title", Title},
      {"subtitle", Subtitle},
      {"body", Body},
      {"categoryIdentifier", CategoryIdentifier},
      {"badge", Badge ? PlatformValue(*Badge) : PlatformValue(nullptr)},
      {"sound", Sound ? PlatformValue(Sound->Description()) : PlatformValue(nullptr)},
      {"userInfo", UserInfo},
  };
}

std::optional<NotificationContent> NotificationContent::FromDeliveredValue(
    const PlatformValue& value) {
  const PlatformDictionary* members = value.AsDictionary();
  // Only a value that is not a dictionary is refused; an empty dictionary gives empty content.
  if (members == nullptr) return std::nullopt;
  NotificationContent content;
  content.Title = TextMember(*members, "title");
  content.Subtitle = TextMember(*members, "subtitle");
  content.Body = TextMember(*members, "body");
  content.CategoryIdentifier = TextMember(*members, "categoryIdentifier");
  if (const PlatformValue* badge = members->Find("badge"); badge && badge->IsNumber()) {
    content.Badge = badge->LongLongValue();
  }
  content.Sound = SoundOf(members->Find("sound"));
  if (const PlatformValue* info = members->Find("userInfo"); info && info->AsDictionary()) {
    content.UserInfo = *info->AsDictionary();
  }
  return content;
}

std::optional<NotificationContent> NotificationContent::FromDeliveredJson(
    const boost::json::value& json) {
  return FromDeliveredValue(FromJson(json));
}

std::string NotificationContent::Description() const {
  return "<NotificationContent: title: " + Title + ", subtitle: " + Subtitle + ", body: " + Body +
         ", categoryIdentifier: " + CategoryIdentifier +
         ", badge: " + (Badge ? std::to_string(*Badge) : "(null)") +
         ", sound: " + (Sound ? Sound->Description() : "(null)") +
         ", userInfo: " + PlatformValue(UserInfo).Description() + ">";
}

NotificationRequest NotificationRequest::WithNewIdentifier(NotificationContent content) {
  // One generator per thread, seeded on that thread's first call, so no lock is needed.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  const uint64_t high = generator();
  const uint64_t low = generator();
  // The 128 random bits are printed as 8-4-4-4-12 hex digits: 32, 16 and 16 bits from high, then
  // 16 and 48 from low. That is 36 characters and the terminator, which fits in 40.
  char identifier[40];
  std::snprintf(identifier, sizeof identifier, "%08X-%04X-%04X-%04X-%012llX",
                static_cast<unsigned>(high >> 32), static_cast<unsigned>((high >> 16) & 0xffff),
                static_cast<unsigned>(high & 0xffff), static_cast<unsigned>(low >> 48),
                static_cast<unsigned long long>(low & 0xffffffffffffULL));
  return NotificationRequest{identifier, std::move(content)};
}

}  // namespace platform::ios
