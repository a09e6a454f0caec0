/*
 * Keeps one suite's values in a SuiteFile: reads take the whole dictionary from it, and writes
 * change one entry inside its Update callback.
 */
#include "platform/ios/common/UserDefaults.h"

#include "platform/ios/common/DeviceFolders.h"

namespace platform::ios {

UserDefaults::UserDefaults(std::string suiteName)
    : UserDefaults(suiteName, DeviceFolders::AppGroup(suiteName)) {}

UserDefaults::UserDefaults(std::string suiteName, std::filesystem::path folder)
    : suiteName_(std::move(suiteName)), file_(std::move(folder)) {}

std::optional<PlatformValue> UserDefaults::ObjectForKey(std::string_view key) const {
  const PlatformDictionary entries = file_.Read();
  // Returns a copy, since the pointer leads into the local dictionary.
  if (const PlatformValue* value = entries.Find(key)) return *value;
  return std::nullopt;
}

void UserDefaults::Set(std::string_view key, const PlatformValue& value) {
  // Encoded before the update begins, so a throwing encoder leaves the file alone; no encoded
  // value means removal.
  const std::optional<PlatformValue> entry = SuiteFile::Encode(value);
  file_.Update([&](PlatformDictionary& entries) {
    if (entry) {
      entries.Set(std::string(key), *entry);
    } else {
      entries.Remove(key);
    }
  });
}

void UserDefaults::Remove(std::string_view key) {
  file_.Update([&](PlatformDictionary& entries) { entries.Remove(key); });
}

PlatformDictionary UserDefaults::DictionaryRepresentation() const { return file_.Read(); }

}  // namespace platform::ios
