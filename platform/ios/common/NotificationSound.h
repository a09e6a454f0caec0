#pragma once

#include <string>

namespace platform::ios {

// The sound a notification plays: the system's default or one named by its sound file.
class NotificationSound {
 public:
  static NotificationSound Default() { return NotificationSound(true, {}); }
  static NotificationSound Named(std::string fileName) {
    return NotificationSound(false, std::move(fileName));
  }

  bool IsDefault() const { return isDefault_; }
  // The file name; empty for the default sound.
  const std::string& Name() const { return name_; }
  // "default", or the file name.
  std::string Description() const { return isDefault_ ? "default" : name_; }
  bool operator==(const NotificationSound&) const = default;

 private:
  NotificationSound(bool isDefault, std::string name)
      : isDefault_(isDefault), name_(std::move(name)) {}
  bool isDefault_;
  std::string name_;
};

}  // namespace platform::ios
