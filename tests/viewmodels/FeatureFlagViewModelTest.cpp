/*
 * Checks how feature names from the current context become three flags, and what the model's build
 * line and link command produce. The flags are read right after construction, with no loop run in
 * between. The link test goes through the static record of opened addresses.
 */
#include "viewmodels/FeatureFlagViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/ios/app/WebBrowser.h"
#include "tests/support/FakeCurrentContext.h"
#include "velkaro/BuildSettings.h"

namespace velkaro {
namespace {

// Packs the flags into one string by position, so a failed comparison shows all three at once: A
// and C without B read "A-C".
std::string Flags(const FeatureFlagViewModel& vm) {
  return std::string(vm.FeatureAEnabled.Get() ? "A" : "-") +
         (vm.FeatureBEnabled.Get() ? "B" : "-") + (vm.FeatureCEnabled.Get() ? "C" : "-");
}

std::shared_ptr<ICurrentContextService> Features(
    std::optional<std::vector<std::string>> featureNames) {
  RightsSet rights;
  rights.FeatureNames = std::move(featureNames);
  return std::make_shared<testing::FakeCurrentContext>(rights);
}

TEST(FeatureFlagViewModelTest, TheEnabledFeaturesByTheirExactNames) {
  struct Case {
    const char* Name;
    std::shared_ptr<ICurrentContextService> Context;
    std::string Flags;
  };
  // Names count only when they match exactly; their order and unknown names make no difference. A
  // missing list, rights object or service switches everything off instead of failing.
  const Case cases[] = {
      {"kinds 0 and 2", Features({{"RemoteCommands", "Parameters"}}), "A-C"},
      {"all three, and one unknown",
       Features({{"Parameters", "Other", "EventKeys", "RemoteCommands"}}), "ABC"},
      {"another letter case", Features({{"remotecommands", "EVENTKEYS"}}), "---"},
      {"none", Features({{}}), "---"},
      {"no list", Features(std::nullopt), "---"},
      {"no rights object", std::make_shared<testing::FakeCurrentContext>(), "---"},
      {"no service", nullptr, "---"},
  };
  for (const Case& c : cases) {
    const FeatureFlagViewModel vm(c.Context);
    EXPECT_EQ(Flags(vm), c.Flags) << c.Name;
  }
}

TEST(FeatureFlagViewModelTest, TheBuildLineAndTheAddressOpenedAtEveryExecution) {
  // The record of opened addresses is static, so it is cleared before and after to keep tests
  // independent.
  platform::ios::WebBrowser::Reset();
  const FeatureFlagViewModel vm(nullptr);
  EXPECT_EQ(vm.AppInfoText.Get(),
            std::string(FeatureFlagViewModel::AppInfoPrefix) + std::string(build::AppVersion));
  // Run twice to show that the command opens the address again each time, not just once.
  for (int i = 0; i < 2; ++i) {
    platform::async::MainLoop::Instance().RunUntil(vm.OpenLinkCommand->Execute().Start());
  }
  EXPECT_EQ(platform::ios::WebBrowser::OpenedUrls(),
            std::vector<std::string>(2, std::string(build::InfoLinkAddress)));
  EXPECT_EQ(build::InfoLinkAddress.substr(0, 8), "https://");
  platform::ios::WebBrowser::Reset();
}

}  // namespace
}  // namespace velkaro
