#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ios/common/PlatformValue.h"
#include "platform/ios/common/SuiteFile.h"

namespace platform::ios {

// User defaults of one suite, shared by every process of the device that opens the same suite.
// Nothing is cached: every read goes to the suite's file, so a write of another process is seen
// at the next read. Keys are used as given and values are stored as given. Safe from any thread.
class UserDefaults {
 public:
  // The suite's folder under the device's app-group folder.
  explicit UserDefaults(std::string suiteName);
  UserDefaults(std::string suiteName, std::filesystem::path folder);

  const std::string& SuiteName() const { return suiteName_; }

  std::optional<PlatformValue> ObjectForKey(std::string_view key) const;
  // Replaces any earlier value; a null value removes the key.
  void Set(std::string_view key, const PlatformValue& value);
  void Remove(std::string_view key);
  // Every key and value, in stored order.
  PlatformDictionary DictionaryRepresentation() const;

 private:
  std::string suiteName_;
  SuiteFile file_;
};

}  // namespace platform::ios
