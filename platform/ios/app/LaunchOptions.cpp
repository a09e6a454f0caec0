/*
 * Keeps launch options as a flat list searched from the front, where setting a key again replaces
 * its value in place, so that one key has one entry.
 */
#include "platform/ios/app/LaunchOptions.h"

namespace platform::ios {

void LaunchOptions::Set(std::string key, Value value) {
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

const LaunchOptions::Value* LaunchOptions::Find(std::string_view key) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

// A value of the other kind gives null, because std::get_if answers a mismatch with null.
const LocalNotification* LaunchOptions::LocalNotificationAt(std::string_view key) const {
  const Value* value = Find(key);
  return value ? std::get_if<LocalNotification>(value) : nullptr;
}

}  // namespace platform::ios
