/*
 * Fills the page's texts and three feature flags once, in the constructor, from the text
 * resources, the build settings and the current context's rights. A later change of context does
 * not reach an existing model.
 */
#include "viewmodels/FeatureFlagViewModel.h"

#include <algorithm>
#include <vector>

#include "platform/core/Enum.h"
#include "platform/ios/app/WebBrowser.h"
#include "platform/rx/ICommand.h"
#include "resources/TextResourceSet3.h"
#include "server/records/FeatureId.h"
#include "velkaro/BuildSettings.h"

namespace velkaro {

namespace {

// Exact member names: another letter case is another name.
bool Enabled(const std::vector<std::string>& names, FeatureId feature) {
  // The names must match the enumerators exactly, so renaming a member of FeatureId changes which
  // name enables it.
  return std::find(names.begin(), names.end(), platform::core::EnumName(feature)) != names.end();
}

}  // namespace

FeatureFlagViewModel::FeatureFlagViewModel(const std::shared_ptr<ICurrentContextService>& context)
    : Title(this, "Title", TextResourceSet3::FeatureFlagTitleText().value_or("")),
      AppInfoText(this, "AppInfoText", TextResourceSet3::AppInfoText().value_or("")),
      OpenLinkCommand(
          platform::rx::ReactiveCommand<>::Create(&FeatureFlagViewModel::OpenFixedUrl)) {
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("OpenLinkCommand",
                                                          [this] { return OpenLinkCommand; });
  AppInfoText.Set(std::string(AppInfoPrefix) + std::string(build::AppVersion));
  // Holding the record keeps it alive and the same for all three checks, even if the context moves
  // on to another.
  const std::shared_ptr<const RightsSet> rights = context ? context->Current() : nullptr;
  // Leaves the flags at their default of false. Work that does not depend on the rights belongs
  // above this line.
  if (!rights || !rights->FeatureNames) return;
  FeatureAEnabled.Set(Enabled(*rights->FeatureNames, FeatureId::RemoteCommands));
  FeatureBEnabled.Set(Enabled(*rights->FeatureNames, FeatureId::EventKeys));
  FeatureCEnabled.Set(Enabled(*rights->FeatureNames, FeatureId::Parameters));
}

void FeatureFlagViewModel::OpenFixedUrl() {
  platform::ios::WebBrowser::Open(std::string(build::InfoLinkAddress));
}

}  // namespace velkaro
