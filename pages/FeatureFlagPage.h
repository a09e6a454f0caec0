#pragma once

#include <memory>

#include "platform/ui/ContentPage.h"
#include "server/ICurrentContextService.h"
#include "viewmodels/FeatureFlagViewModel.h"

namespace velkaro {

// The app's logo and version, three switches showing which features the current context has
// (the user cannot change them), and a footer whose second text opens the app's information
// address.
class FeatureFlagPage final : public platform::ui::ContentPage {
 public:
  explicit FeatureFlagPage(const std::shared_ptr<ICurrentContextService>& service);

  const std::shared_ptr<FeatureFlagViewModel> ViewModel;

 private:
  void BuildLayout();
};

}  // namespace velkaro
