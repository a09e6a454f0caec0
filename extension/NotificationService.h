#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "extension/DataTaskStarter.h"
#include "platform/ios/common/NotificationContent.h"
#include "platform/ios/common/NotificationServiceExtension.h"
#include "platform/ios/common/PlatformValue.h"
#include "platform/ios/common/UrlResponse.h"

namespace velkaro::extension {

// Rewrites composite alert pushes ("compositeAlertV1"): one localized line for each alert group
// that has alerts, the category identifier that matches the app's action buttons, the badge and
// the sound of the user's notification settings; acknowledges the notifications to the API
// environment the app chose and delivers the content. Every other push is delivered unchanged.
// It reads the app-group defaults the app writes and never writes them; everything it does goes
// to the system log.
class NotificationService : public platform::ios::NotificationServiceExtension {
 public:
  // Acknowledges through the shared URL session.
  NotificationService();
  explicit NotificationService(DataTaskStarter startDataTask);

  void DidReceiveNotificationRequest(const platform::ios::NotificationRequest& request,
                                     ContentHandler contentHandler) override;
  // Delivers the best attempt as it stands now, unless the content was delivered already.
  void ServiceExtensionTimeWillExpire() override;

 private:
  void HandleCompositeAlertV1();
  void NotificationAcknowledgement(const std::string& installationId, const std::string& body,
                                   const platform::ios::PlatformDictionary& defaults);

  // Calls the content handler with the best attempt; of all calls, only the first delivers.
  void DeliverBestAttempt();
  platform::ios::NotificationContent BestAttemptContent() const;
  void UpdateBestAttempt(const std::function<void(platform::ios::NotificationContent&)>& change);

  // Both read the app-group defaults as the push found them: the suite is read once per push.
  static std::optional<platform::ios::PlatformDictionary> LoadNotificationSettings(
      const platform::ios::PlatformDictionary& defaults);
  static std::optional<std::string> ApiBaseUrl(const platform::ios::PlatformDictionary& defaults);
  static std::string FormatCount(int32_t count);
  static uint64_t ResidentMemoryBytes();
  static void AcknowledgementCompletion(std::optional<platform::ios::ResponseData> responseData,
                                        std::optional<platform::ios::HttpUrlResponse> response,
                                        std::optional<platform::ios::UrlError> error);

  DataTaskStarter startDataTask_;
  // Time expiry arrives on another thread at any moment: the lock keeps the best attempt whole
  // while it is written and lets exactly one delivery through.
  mutable std::mutex mutex_;
  ContentHandler contentHandler_;
  platform::ios::NotificationContent bestAttemptContent_;
  bool delivered_ = false;
};

}  // namespace velkaro::extension
