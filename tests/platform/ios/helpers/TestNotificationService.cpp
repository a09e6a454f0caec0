// A notification service program with trivial extension classes, for tests of the host contract.
//   NotificationService: rewrites the body with its localized format, sets badge 3 and the sound
//   named by "tone", or by the "tone" entry of the app-group suite that "toneFromSuite" names.
//   Stalling: never answers by itself; at time expiry it delivers its best attempt.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/i18n/BundleStrings.h"
#include "platform/ios/common/ExtensionHost.h"
#include "platform/ios/common/LocalizedFormat.h"
#include "platform/ios/common/SystemLog.h"
#include "platform/ios/common/UserDefaults.h"

namespace {

using platform::ios::NotificationContent;
using platform::ios::NotificationRequest;
using platform::ios::NotificationServiceExtension;
using platform::ios::NotificationSound;

class RewritingService final : public NotificationServiceExtension {
 public:
  void DidReceiveNotificationRequest(const NotificationRequest& request,
                                     ContentHandler contentHandler) override {
    NotificationContent content = request.Content;
    content.Body = platform::ios::FillObjectPlaceholder(
        platform::i18n::BundleStrings::LocalizedString("BODY_FORMAT"), content.Body);
    content.Badge = 3;
    if (const auto* tone = content.UserInfo.Find("tone"); tone && tone->AsText()) {
      content.Sound = NotificationSound::Named(*tone->AsText());
    }
    if (const auto* suite = content.UserInfo.Find("toneFromSuite"); suite && suite->AsText()) {
      const auto tone = platform::ios::UserDefaults(*suite->AsText()).ObjectForKey("tone");
      if (tone && tone->AsText()) content.Sound = NotificationSound::Named(*tone->AsText());
    }
    platform::ios::SystemLog::Log("Test service rewrote %@", request.Identifier);
    contentHandler(content);
  }
};

class StallingService final : public NotificationServiceExtension {
 public:
  void DidReceiveNotificationRequest(const NotificationRequest& request,
                                     ContentHandler contentHandler) override {
    std::unique_lock lock(mutex_);
    best_ = request.Content;
    best_.Title = "best attempt";
    handler_ = std::move(contentHandler);
    received_ = true;
    receivedChanged_.notify_all();
  }
  // The host may expire a tiny budget before its worker has made the receive call.
  void ServiceExtensionTimeWillExpire() override {
    std::unique_lock lock(mutex_);
    if (receivedChanged_.wait_for(lock, std::chrono::seconds(10), [this] { return received_; })) {
      handler_(best_);
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable receivedChanged_;
  bool received_ = false;
  NotificationContent best_;
  ContentHandler handler_;
};

}  // namespace

int main(int argc, char** argv) {
  platform::ios::ExtensionClassRegistry registry;
  registry.Register<RewritingService>("NotificationService");
  registry.Register<StallingService>("Stalling");
  return platform::ios::ExtensionHost(std::move(registry)).Main(argc, argv);
}
