// Arbitrary bytes as the push, through the rewrite, with a recorder in place of the network.
// Every push the host would hand over (a JSON object) must be delivered exactly once, and every
// acknowledgement must go to the chosen environment with a body that is one well-formed object.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extension/ApiEnvironmentList.h"
#include "extension/InstallationId.h"
#include "extension/NotificationService.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/ios/common/PlatformJson.h"
#include "platform/ios/common/SystemLog.h"
#include "platform/ios/common/UserDefaults.h"
#include "velkaro/BuildSettings.h"

namespace {

using platform::ios::MutableUrlRequest;
using platform::ios::NotificationContent;
using platform::ios::PlatformValue;

// The tests of the shared settings show 0 as the fallback for a missing or unreadable value, so a
// URL for 5 proves that the stored choice was read.
constexpr int64_t ChosenEnvironment = 5;

std::filesystem::path& DeviceFolder() {
  static std::filesystem::path folder;
  return folder;
}

// The error_code overload keeps a failed removal from throwing while the process exits.
void RemoveDeviceFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(DeviceFolder(), ignored);
}

// Accepts an object with the one member "Notifications", a list of at least one number or text. {
// "Notifications":["n-1","n-2"]} passes; an empty list, a nested list or a second member beside it
// fails. The size check is what catches ids that close the list early and add a member of their
// own.
bool IsWellFormedBody(const std::string& body) {
  const std::optional<PlatformValue> parsed = platform::ios::ParseJson(body);
  const platform::ios::PlatformDictionary* object = parsed ? parsed->AsDictionary() : nullptr;
  if (object == nullptr || object->Size() != 1) return false;
  const PlatformValue* notifications = object->Find("Notifications");
  const platform::ios::PlatformArray* ids = notifications ? notifications->AsArray() : nullptr;
  if (ids == nullptr || ids->empty()) return false;
  for (const PlatformValue& id : *ids) {
    if (!id.IsNumber() && !id.IsText()) return false;
  }
  return true;
}

// The dereference needs ChosenEnvironment to be a number that has a base URL. The prefix is tested
// first because substr throws when its start lies past the end of a shorter URL.
bool IsExpectedUrl(const std::string& url) {
  const std::string prefix = *velkaro::extension::ApiEnvironmentList::BaseUrl(ChosenEnvironment) +
                             "/private/acknowledgenotifications/";
  return url.starts_with(prefix) &&
         velkaro::extension::InstallationId::IsValid(std::string_view(url).substr(prefix.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-fuzz-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the writable buffer of a string, and
  // pattern holds the real folder name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  DeviceFolder() = pattern;
  // Registered after the first call of DeviceFolder(), which constructs the static path. Exit work
  // runs in reverse order, so the folder is removed before the path is destroyed.
  std::atexit(RemoveDeviceFolder);
  platform::ios::DeviceFolders::SetRoot(DeviceFolder());
  platform::ios::SystemLog::SetStandardErrorEnabled(false);
  // The root has to be set before this, or the values would land outside the temporary folder.
  // They are written once and serve every input of the run.
  platform::ios::UserDefaults defaults{std::string(velkaro::build::AppGroupSuiteName)};
  defaults.Set("ApiUrl", PlatformValue(std::to_string(ChosenEnvironment)));
  defaults.Set("NotificationSettingsDto", PlatformValue(R"({"sound":"chime.caf"})"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<PlatformValue> push =
      platform::ios::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  // The host turns away anything else before an extension runs.
  if (!push || !push->AsDictionary()) return 0;

  std::vector<MutableUrlRequest> sent;
  velkaro::extension::NotificationService service(
      [&sent](MutableUrlRequest request, platform::ios::DataTaskCompletion completion) {
        sent.push_back(std::move(request));
        // Answers inside the send call with an error, so the service's failure path runs before
        // the request call goes on.
        completion(std::nullopt, std::nullopt, platform::ios::UrlError{});
      });
  int deliveries = 0;
  service.DidReceiveNotificationRequest(
      platform::ios::NotificationRequest{"fuzz",
                                         NotificationContent::FromPush(*push->AsDictionary())},
      [&deliveries](const NotificationContent&) { ++deliveries; });
  service.ServiceExtensionTimeWillExpire();

  // The count is taken after the expiry call, so it catches both a push that was not delivered and
  // one delivered a second time on expiry. A trap ends the process, which the fuzzer reports
  // together with the input.
  if (deliveries != 1) __builtin_trap();
  // No request at all is fine here, since a push without usable ids sends none.
  for (const MutableUrlRequest& request : sent) {
    if (!IsWellFormedBody(request.HttpBody())) __builtin_trap();
    if (!IsExpectedUrl(request.GetUrl().AbsoluteString())) __builtin_trap();
  }
  return 0;
}
