#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extension/NotificationService.h"
#include "platform/ios/common/NotificationContent.h"
#include "platform/ios/common/SystemLog.h"
#include "platform/ios/common/UrlRequest.h"
#include "platform/ios/common/UserDefaults.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro::extension::tests {

// The content of a push written as JSON text; the text must be a JSON object.
platform::ios::NotificationContent PushContent(std::string_view json);

// A device of its own (app-group defaults in a temporary folder), the system log captured, and
// a recorder in place of the network.
class ServiceFixture : public ::testing::Test {
 protected:
  ServiceFixture();
  ~ServiceFixture() override;

  // The root of the device's folders.
  const std::filesystem::path& DeviceFolder() const { return device_.Path(); }
  // The app-group defaults the extension reads.
  platform::ios::UserDefaults SharedDefaults() const;
  // Stores the value as the app does: the JSON text of the value, as a text.
  void StoreAsApp(std::string_view key, std::string_view jsonText) const;

  // A service whose acknowledgements go to the recorder.
  NotificationService RecordingService();
  // Runs the push through a recording service and returns the one content it delivered.
  platform::ios::NotificationContent Rewrite(std::string_view pushJson);

  std::vector<platform::ios::MutableUrlRequest> Recorded() const;
  std::vector<std::string> LogLines() const { return log_.Lines(); }
  void ClearLog() { log_.Clear(); }
  bool Logged(std::string_view line) const;

 private:
  platform::ios::tests::TempFolder device_;
  platform::ios::SystemLogCapture log_;
  mutable std::mutex mutex_;
  std::vector<platform::ios::MutableUrlRequest> recorded_;
};

}  // namespace velkaro::extension::tests
