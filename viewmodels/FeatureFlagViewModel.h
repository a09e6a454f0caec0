#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "server/ICurrentContextService.h"

namespace velkaro {

// Which of the three features the current context enables, and the app's build; read once.
class FeatureFlagViewModel final : public platform::rx::NotifyingObject {
 public:
  // The page's tab icon; the flyout menu's entry of the page shows it too.
  static constexpr std::string_view IconName = "about.png";
  static constexpr std::string_view AppInfoPrefix = "Velkaro ";

  // No service, or one without a current record, enables no feature.
  explicit FeatureFlagViewModel(const std::shared_ptr<ICurrentContextService>& context);

  platform::rx::Property<std::string> Title;
  platform::rx::Property<std::string> Icon{this, "Icon", std::string(IconName)};
  // The prefix and the app's version.
  platform::rx::Property<std::string> AppInfoText;
  platform::rx::Property<bool> FeatureAEnabled{this, "FeatureAEnabled", false};
  platform::rx::Property<bool> FeatureBEnabled{this, "FeatureBEnabled", false};
  platform::rx::Property<bool> FeatureCEnabled{this, "FeatureCEnabled", false};
  // Opens the app's information address with the system's handler, at every execution.
  const std::shared_ptr<platform::rx::ReactiveCommand<>> OpenLinkCommand;

  static void OpenFixedUrl();
};

}  // namespace velkaro
