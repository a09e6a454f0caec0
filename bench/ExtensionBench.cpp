// One rewrite of a three-group composite alert push in process: settings read from the shared
// defaults, the texts, the log lines and the acknowledgement request, with the request handed to
// a recorder instead of the network. The goal is at most 100 µs per rewrite.
#include <benchmark/benchmark.h>

#include <string>

#include "extension/NotificationService.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/ios/common/PlatformJson.h"
#include "platform/ios/common/SystemLog.h"
#include "platform/ios/common/UserDefaults.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "velkaro/BuildSettings.h"

namespace {

using platform::ios::NotificationContent;
using platform::ios::PlatformValue;

constexpr const char* ThreeGroupPush =
    R"({"aps":{"alert":{"title":"Alerts","body":"3 alert groups"},"mutable-content":1},)"
    R"("type":"compositeAlertV1",)"
    R"("heatAlerts":{"count":2,"expiresAfter":"2026-03-01T08:30:05.250Z"},)"
    R"("healthAlerts":{"count":"1","expiresAfter":"2026-03-01T08:30:05.250Z"},)"
    R"("systemAlerts":{"count":3,"expiresAfter":"2026-03-01T08:30:05.250Z"},)"
    R"("scheduledNotificationIds":"101,102,103","installationId":"inst-1"})";

void RewriteThreeGroupPush(benchmark::State& state) {
  const platform::ios::tests::TempFolder device;
  platform::ios::DeviceFolders::SetRoot(device.Path());
  platform::ios::SystemLog::SetStandardErrorEnabled(false);
  {
    platform::ios::UserDefaults defaults{std::string(velkaro::build::AppGroupSuiteName)};
    defaults.Set("ApiUrl", PlatformValue("1"));
    defaults.Set("NotificationSettingsDto", PlatformValue(R"({"sound":"chime.caf"})"));
  }
  const platform::ios::NotificationRequest request{
      "bench",
      NotificationContent::FromPush(*platform::ios::ParseJson(ThreeGroupPush)->AsDictionary())};

  std::size_t requests = 0;
  for (auto _ : state) {
    velkaro::extension::NotificationService service(
        [&requests](platform::ios::MutableUrlRequest, platform::ios::DataTaskCompletion) {
          ++requests;
        });
    NotificationContent delivered;
    service.DidReceiveNotificationRequest(
        request, [&delivered](const NotificationContent& content) { delivered = content; });
    benchmark::DoNotOptimize(delivered);
  }
  state.counters["requests"] = static_cast<double>(requests);

  platform::ios::SystemLog::SetStandardErrorEnabled(true);
  platform::ios::DeviceFolders::SetRoot(std::nullopt);
}
BENCHMARK(RewriteThreeGroupPush)->Unit(benchmark::kMicrosecond);

}  // namespace
