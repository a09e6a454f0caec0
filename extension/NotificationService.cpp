/*
 * Rewrites a composite alert push before it is shown and acknowledges it to the server; other
 * pushes are delivered as they came. The request's content and handler are stored first, the
 * content is then changed step by step, and DeliverBestAttempt passes it on at most once per
 * request. The system's expiry call may arrive while a push is still being handled, so handler,
 * content and delivered flag are used only under mutex_. A failed acknowledgement is logged and
 * does not hold back the notification.
 */
#include "extension/NotificationService.h"

#include <array>
#include <exception>
#include <string_view>

#include "extension/AcknowledgementBody.h"
#include "extension/AlertGroup.h"
#include "extension/ApiEnvironmentList.h"
#include "extension/InstallationId.h"
#include "extension/SharedSettingsKeys.h"
#include "platform/core/Error.h"
#include "platform/core/Truncate.h"
#include "platform/i18n/BundleStrings.h"
#include "platform/ios/common/LocalizedFormat.h"
#include "platform/ios/common/LogFormat.h"
#include "platform/ios/common/PlatformJson.h"
#include "platform/ios/common/SystemLog.h"
#include "platform/ios/common/TaskInfo.h"
#include "platform/ios/common/Url.h"
#include "platform/ios/common/UrlRequest.h"
#include "platform/ios/common/UserDefaults.h"
#include "velkaro/BuildSettings.h"

namespace velkaro::extension {

namespace {

using platform::ios::LogFormat;
using platform::ios::NotificationContent;
using platform::ios::PlatformDictionary;
using platform::ios::PlatformValue;
using platform::ios::SystemLog;

constexpr std::string_view CompositeAlertV1 = "compositeAlertV1";
constexpr LogFormat Separator =
    "Velkaro "
    "=============================================================================================="
    "===";

// Indexes both Groups and the groups read from a push, so the values must follow the order of the
// entries in Groups.
enum GroupIndex { Heat, Health, System };

// What differs between the groups: where the push holds them, which translated line and category
// part they add, and their log lines.
struct GroupLayout {
  std::string_view PayloadKey;
  std::string_view TextKey;
  std::string_view CategoryPart;
  LogFormat ExpiryLine;
  LogFormat TextLine;
  LogFormat AfterLine;
};

// In the order the body shows them; the payload is read the other way round.
constexpr std::array<GroupLayout, 3> Groups = {{
    {"heatAlerts", "HEAT_ALERT_MULTIPLE", "heat-", "Velkaro heatAlertsExpireAfter: %@",
     "Velkaro a: %@", "Velkaro after heat "},
    {"healthAlerts", "HEALTH_ALERT_MULTIPLE", "health-", "Velkaro healthAlertsExpireAfter: %@",
     "Velkaro b: %@", "Velkaro after health"},
    {"systemAlerts", "SYSTEM_ALERT_MULTIPLE", "system-", "Velkaro systemAlertsExpireAfter: %@",
     "Velkaro c: %@", "Velkaro after system"},
}};

// The app-group defaults as they stand, read once for the push.
PlatformDictionary SharedDefaults() {
  return platform::ios::UserDefaults(std::string(build::AppGroupSuiteName))
      .DictionaryRepresentation();
}

}  // namespace

NotificationService::NotificationService() : NotificationService(SharedSessionDataTasks()) {}

NotificationService::NotificationService(DataTaskStarter startDataTask)
    : startDataTask_(std::move(startDataTask)) {}

void NotificationService::DidReceiveNotificationRequest(
    const platform::ios::NotificationRequest& request, ContentHandler contentHandler) {
  {
    // Set under one lock, so an expiry call cannot pair the new handler with the previous content.
    // Resetting delivered_ allows one delivery for this request.
    std::lock_guard lock(mutex_);
    contentHandler_ = std::move(contentHandler);
    bestAttemptContent_ = request.Content;
    delivered_ = false;
  }
  // The lock is released by now, as the calls below take mutex_ themselves.
  const PlatformValue* type = request.Content.UserInfo.Find("type");
  const std::string* kind = type ? type->AsText() : nullptr;
  if (kind != nullptr && *kind == CompositeAlertV1) {
    HandleCompositeAlertV1();
  } else {
    DeliverBestAttempt();
  }
}

// Sends out whatever is ready at this moment, be it the original content or the rewritten one;
// after a delivery it does nothing.
void NotificationService::ServiceExtensionTimeWillExpire() { DeliverBestAttempt(); }

void NotificationService::HandleCompositeAlertV1() {
  try {
    SystemLog::Log(Separator);
    SystemLog::Log("Velkaro HandleCompositeAlertV1 started...");
    SystemLog::Log("Total system 1 %ld bytes used", ResidentMemoryBytes());

    const PlatformDictionary defaults = SharedDefaults();
    const std::optional<PlatformDictionary> settings = LoadNotificationSettings(defaults);
    // A copy, so the pointers Find returns below stay valid while the stored content is changed.
    const PlatformDictionary userInfo = BestAttemptContent().UserInfo;
    SystemLog::Log("notificationData: %@", userInfo);

    std::array<AlertGroup, Groups.size()> groups;
    for (const GroupIndex index : {System, Health, Heat}) {
      const PlatformValue* value = userInfo.Find(Groups[index].PayloadKey);
      // A missing group keeps count 0 and no date, so it is passed over below. A member that is
      // present but no dictionary makes Read throw, and the push then goes out with its original
      // text.
      if (value == nullptr) continue;
      groups[index] = AlertGroup::Read(*value);
      SystemLog::Log(Groups[index].ExpiryLine, groups[index].ExpiresAfter);
    }

    std::optional<std::string> acknowledgementBody;
    if (const PlatformValue* ids = userInfo.Find("scheduledNotificationIds")) {
      acknowledgementBody = AcknowledgementBody(*ids);
    }
    if (acknowledgementBody) {
      SystemLog::Log("Velkaro after scheduled notification ids: %@", *acknowledgementBody);
    } else {
      SystemLog::Log("Empty json");
    }

    SystemLog::Log("Total system 2 %ld bytes used", ResidentMemoryBytes());
    // Counts are 32-bit, their sum is not: add in 64 bits and clamp once.
    int64_t total = 0;
    std::string body;
    std::string category;
    // Heat with count 2 and system with count 3, both with a readable date, and no health group
    // give a total of 5, two lines of text and the category "heat-system-category".
    for (const GroupIndex index : {Heat, Health, System}) {
      const GroupLayout& layout = Groups[index];
      const AlertGroup& group = groups[index];
      if (group.Counts()) {
        total += group.Count;
        if (!body.empty()) body += '\n';
        // The translation is filled, never used as a format of its own.
        const std::string line = platform::ios::FillObjectPlaceholder(
            platform::i18n::BundleStrings::LocalizedString(layout.TextKey, ""),
            FormatCount(group.Count));
        SystemLog::Log(layout.TextLine, line);
        body += line;
        category += layout.CategoryPart;
      }
      SystemLog::Log(layout.AfterLine);
    }
    // When no group counts, the category is just "category", the body is empty and the badge is 0.
    category += "category";
    SystemLog::Log("Total system 3 %ld bytes used", ResidentMemoryBytes());
    SystemLog::Log("body: %@", body);

    // One locked step, so an expiry call delivers either all three changes or none of them.
    UpdateBestAttempt([&](NotificationContent& content) {
      content.Body = body;
      content.CategoryIdentifier = category;
      content.Badge = platform::core::ClampToInt32(total);
    });
    SystemLog::Log("bestAttemptContent: %@", BestAttemptContent());

    // Without settings, or with a "sound" that is missing or not a text, the content keeps the
    // sound it came with.
    const PlatformValue* sound = settings ? settings->Find("sound") : nullptr;
    if (const std::string* soundName = sound ? sound->AsText() : nullptr) {
      SystemLog::Log("Velkaro has sound settings");
      UpdateBestAttempt([&](NotificationContent& content) {
        content.Sound = platform::ios::NotificationSound::Named(*soundName);
      });
    } else {
      SystemLog::Log("Velkaro has NO sound settings");
    }

    SystemLog::Log("Total system 4 %ld bytes used", ResidentMemoryBytes());
    const std::optional<std::string> installationId =
        InstallationId::FromValue(userInfo.Find("installationId"));
    // The id goes into the address and the list into the body, so neither is of use alone. The
    // request starts before the delivery below, as the system may end the extension once the
    // handler has been called.
    if (installationId && acknowledgementBody) {
      NotificationAcknowledgement(*installationId, *acknowledgementBody, defaults);
    } else {
      SystemLog::Log("Installationsid or NotificationIds are missing from notification");
    }

    DeliverBestAttempt();
    SystemLog::Log("Velkaro HandleCompositeAlertV1 finished...");
    SystemLog::Log(Separator);
  } catch (...) {
    // The handler must be called even after a failure; the content then holds the steps finished
    // so far. If the delivery was already made, the second call returns at once.
    SystemLog::Log("Velkaro ex: %@", platform::core::MessageOf(std::current_exception()));
    DeliverBestAttempt();
  }
}

void NotificationService::NotificationAcknowledgement(const std::string& installationId,
                                                      const std::string& body,
                                                      const PlatformDictionary& defaults) {
  SystemLog::Log("Velkaro, before sending.");
  // Errors end here, so the caller goes on to the delivery whether or not the request could be
  // started.
  try {
    const std::optional<std::string> baseUrl = ApiBaseUrl(defaults);
    if (!baseUrl) {
      throw platform::core::PlatformError("No url known", "Could not find a suitable url");
    }
    SystemLog::Log("Velkaro installationid: %@", installationId);
    SystemLog::Log("Velkaro url: %@", *baseUrl);
    // For the id "ab-1" the address ends in "/velkaro.api/private/acknowledgenotifications/ab-1".
    const std::string address = *baseUrl + "/private/acknowledgenotifications/" +
                                InstallationId::PathSegment(installationId);
    const std::optional<platform::ios::Url> url = platform::ios::Url::FromText(address);
    if (!url) {
      throw platform::core::PlatformError("Bad url", "Not a valid url: " + address);
    }
    platform::ios::MutableUrlRequest request(*url);
    request.SetHttpMethod("POST");
    request.SetHttpBody(body);
    request.AddValue("application/json", "Content-Type");
    request.AddValue("1", "Api-Version");
    // Not waited for: the content is delivered while the request runs.
    startDataTask_(std::move(request), &NotificationService::AcknowledgementCompletion);
  } catch (...) {
    SystemLog::Log("Error acknoledging notifications. Error: %@",
                   platform::core::MessageOf(std::current_exception()));
  }
}

void NotificationService::DeliverBestAttempt() {
  ContentHandler handler;
  NotificationContent content;
  {
    std::lock_guard lock(mutex_);
    // Test and set share one lock, so of two threads arriving together only one goes on. Before
    // the first request there is no handler and nothing to deliver.
    if (delivered_ || !contentHandler_) return;
    delivered_ = true;
    handler = contentHandler_;
    content = bestAttemptContent_;
  }
  // Called on copies and outside the lock, so a handler that takes long or calls back into the
  // service does not hold mutex_.
  handler(content);
}

NotificationContent NotificationService::BestAttemptContent() const {
  std::lock_guard lock(mutex_);
  return bestAttemptContent_;
}

void NotificationService::UpdateBestAttempt(
    const std::function<void(NotificationContent&)>& change) {
  // The change runs while mutex_ is held, so it must not call BestAttemptContent or
  // DeliverBestAttempt, which lock it too.
  std::lock_guard lock(mutex_);
  change(bestAttemptContent_);
}

std::optional<PlatformDictionary> NotificationService::LoadNotificationSettings(
    const PlatformDictionary& defaults) {
  // The settings are JSON stored as a text; a missing entry, another type, text that does not
  // parse and JSON that is no object all count as no settings.
  const PlatformValue* stored = defaults.Find(NotificationSettingsKey);
  const std::string* text = stored ? stored->AsText() : nullptr;
  if (text == nullptr) return std::nullopt;
  const std::optional<PlatformValue> parsed = platform::ios::ParseJson(*text);
  const PlatformDictionary* settings = parsed ? parsed->AsDictionary() : nullptr;
  if (settings == nullptr) return std::nullopt;
  // Copied out, because the pointer leads into parsed, which ends with this function.
  return *settings;
}

std::optional<std::string> NotificationService::ApiBaseUrl(const PlatformDictionary& defaults) {
  const PlatformValue* stored = defaults.Find(ApiUrlKey);
  // Without a stored choice the first entry, production, is used. A stored value that holds no
  // number gives no address at all, so it is not mistaken for production.
  int64_t index = 0;
  if (stored) {
    const std::optional<int64_t> value = stored->LongLongValue();
    if (!value) return std::nullopt;
    index = *value;
  }
  return ApiEnvironmentList::BaseUrl(index);
}

std::string NotificationService::FormatCount(int32_t count) { return std::to_string(count); }

uint64_t NotificationService::ResidentMemoryBytes() {
  return platform::ios::TaskInfo::ResidentMemoryBytes();
}

void NotificationService::AcknowledgementCompletion(
    std::optional<platform::ios::ResponseData> responseData,
    std::optional<platform::ios::HttpUrlResponse> response,
    std::optional<platform::ios::UrlError> error) {
  // Only logs the outcome and uses no member state, so it can run after the service object is
  // gone.
  SystemLog::Log("Velkaro: responseData: %@", responseData);
  SystemLog::Log("Velkaro: Response: %@", response);
  SystemLog::Log("Velkaro: Error: %@", error);
}

}  // namespace velkaro::extension
