#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "util/IAppPages.h"

namespace velkaro {

// The pages that code below the pages opens, made by the pages.
class AppPages final : public IAppPages {
 public:
  // A new LoginPage.
  std::shared_ptr<platform::ui::Page> CreateSignInPage() override;
  bool IsSignInPage(const platform::ui::Page& page) const override;
  // A new LoadingPage.
  std::shared_ptr<platform::ui::Page> MakeLoadingPage() override;
  // A new TenTabPage.
  std::shared_ptr<platform::ui::Page> MakeTenTabPage(std::shared_ptr<const RightsSet> context,
                                                     std::vector<RecordPtr> records,
                                                     RecordPtr record, int32_t start) override;
  // A new TwoTabPage.
  std::shared_ptr<platform::ui::Page> MakeSubjectPage(
      std::shared_ptr<const TextMappedRecord> subject) override;
  // A new TableFormPage over the current-context service of the service locator.
  std::shared_ptr<platform::ui::Page> CreateTableFormPage() override;

  // The detail navigation of the main page while that is a RootFlyoutPage.
  platform::ui::Navigation* RootDetailNavigation() override;
};

}  // namespace velkaro
