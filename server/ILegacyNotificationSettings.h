#pragma once

#include "platform/async/Task.h"
#include "platform/core/TimeSpan.h"

namespace velkaro {

// The notification settings that an earlier form of the app kept, read once to carry them over.
class ILegacyNotificationSettings {
 public:
  virtual ~ILegacyNotificationSettings() = default;

  // Whether every stored setting was found.
  virtual bool HasSettings() const = 0;
  virtual bool FlagG() const = 0;
  virtual bool FlagH() const = 0;
  virtual bool WindowEnabled() const = 0;
  // Times of day.
  virtual platform::core::TimeSpan WindowStart() const = 0;
  virtual platform::core::TimeSpan WindowEnd() const = 0;
  // The remaining stored flag.
  virtual bool FlagD() const = 0;
  // Removes the stored settings; afterwards HasSettings is false.
  virtual platform::async::Task<> ClearAsync() = 0;
};

}  // namespace velkaro
