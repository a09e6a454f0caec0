#pragma once

#include <mutex>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/TimeSpan.h"
#include "server/ILegacyNotificationSettings.h"

namespace velkaro {

// The older notification settings, in entries of the object cache's user-account store that
// nothing writes any more. They are loaded at construction; a missing entry stops the load and
// leaves the object not loaded. The properties are plain values, safe to use from any thread.
class PersistedFlagSettings final : public ILegacyNotificationSettings {
 public:
  static constexpr std::string_view FlagEntryA = "NotificationFlagA";
  static constexpr std::string_view FlagEntryB = "NotificationFlagB";
  static constexpr std::string_view FlagEntryC = "NotificationFlagC";
  static constexpr std::string_view FlagEntryD = "NotificationFlagD";
  static constexpr std::string_view ValueEntryE = "NotificationWindowStart";
  static constexpr std::string_view ValueEntryF = "NotificationWindowEnd";
  // Cleared with the others; nothing is loaded from it.
  static constexpr std::string_view ExtraEntry = "NotificationSettingsVersion";

  // Blocks until the load has finished.
  PersistedFlagSettings();

  bool IsLoaded() const;
  void SetIsLoaded(bool value);
  bool FlagD() const override;
  void SetFlagD(bool value);
  platform::core::TimeSpan ValueE() const;
  void SetValueE(platform::core::TimeSpan value);
  platform::core::TimeSpan ValueF() const;
  void SetValueF(platform::core::TimeSpan value);
  bool FlagA() const;
  void SetFlagA(bool value);
  bool FlagB() const;
  void SetFlagB(bool value);
  bool FlagC() const;
  void SetFlagC(bool value);

  // Reads the six entries in turn; never fails. A failed read is logged and ends the load: what
  // was read before it is kept, the rest and IsLoaded stay as they were. The object must outlive
  // the task.
  platform::async::Task<> LoadAsync();
  // Removes all seven entries, then clears IsLoaded; the other properties keep their values. The
  // store's failure fails the task and leaves IsLoaded as it was.
  platform::async::Task<> ClearAsync() override;

  bool HasSettings() const override { return IsLoaded(); }
  bool FlagG() const override { return FlagA(); }
  bool FlagH() const override { return FlagB(); }
  bool WindowEnabled() const override { return FlagC(); }
  platform::core::TimeSpan WindowStart() const override { return ValueE(); }
  platform::core::TimeSpan WindowEnd() const override { return ValueF(); }

 private:
  mutable std::mutex mutex_;
  bool isLoaded_ = false;
  bool flagD_ = false;
  platform::core::TimeSpan valueE_;
  platform::core::TimeSpan valueF_;
  bool flagA_ = false;
  bool flagB_ = false;
  bool flagC_ = false;
};

}  // namespace velkaro
