/*
 * Runs the notification service on a temporary device folder and keeps the requests it hands over
 * in a list, so nothing reaches a network. A test stores shared defaults, passes a push to
 * Rewrite, and then reads the returned content, the recorded requests and the captured log lines.
 * The folder root and the standard-error switch are static settings, so the destructor clears the
 * one and turns the other back on for whatever runs next.
 */
#include "tests/extension/ServiceFixture.h"

#include <algorithm>

#include "platform/ios/common/DeviceFolders.h"
#include "platform/ios/common/PlatformJson.h"
#include "velkaro/BuildSettings.h"

namespace velkaro::extension::tests {

using platform::ios::NotificationContent;

NotificationContent PushContent(std::string_view json) {
  const std::optional<platform::ios::PlatformValue> push = platform::ios::ParseJson(json);
  if (!push || !push->AsDictionary()) throw std::invalid_argument("not a JSON object");
  return NotificationContent::FromPush(*push->AsDictionary());
}

ServiceFixture::ServiceFixture() {
  platform::ios::DeviceFolders::SetRoot(device_.Path());
  platform::ios::SystemLog::SetStandardErrorEnabled(false);
}

ServiceFixture::~ServiceFixture() {
  platform::ios::SystemLog::SetStandardErrorEnabled(true);
  platform::ios::DeviceFolders::SetRoot(std::nullopt);
}

platform::ios::UserDefaults ServiceFixture::SharedDefaults() const {
  return platform::ios::UserDefaults(std::string(build::AppGroupSuiteName));
}

void ServiceFixture::StoreAsApp(std::string_view key, std::string_view jsonText) const {
  SharedDefaults().Set(key, platform::ios::PlatformValue(jsonText));
}

// The recorder drops the completion uncalled, so the service gets no answer to a request. The
// lambda holds this, so the service must not outlive the fixture.
NotificationService ServiceFixture::RecordingService() {
  return NotificationService(
      [this](platform::ios::MutableUrlRequest request, platform::ios::DataTaskCompletion) {
        std::lock_guard lock(mutex_);
        recorded_.push_back(std::move(request));
      });
}

NotificationContent ServiceFixture::Rewrite(std::string_view pushJson) {
  NotificationService service = RecordingService();
  std::vector<NotificationContent> delivered;
  service.DidReceiveNotificationRequest(
      platform::ios::NotificationRequest::WithNewIdentifier(PushContent(pushJson)),
      [&delivered](const NotificationContent& content) { delivered.push_back(content); });
  // The two calls together must deliver once: a content handed over by both would make the size 2.
  service.ServiceExtensionTimeWillExpire();
  EXPECT_EQ(delivered.size(), 1u) << pushJson;
  // EXPECT_EQ does not stop the test, and front() on an empty vector is undefined, hence the empty
  // content.
  return delivered.empty() ? NotificationContent{} : delivered.front();
}

std::vector<platform::ios::MutableUrlRequest> ServiceFixture::Recorded() const {
  std::lock_guard lock(mutex_);
  return recorded_;
}

bool ServiceFixture::Logged(std::string_view line) const {
  const std::vector<std::string> lines = log_.Lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace velkaro::extension::tests
