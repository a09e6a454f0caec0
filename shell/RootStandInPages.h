#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "util/IAppPages.h"

namespace velkaro {

// Makes the root page while the root flyout page is not built: a stand-in titled after it, with
// no detail navigation. The app's own page maker asks it for those two members only; it makes no
// other page.
class RootStandInPages final : public IAppPages {
 public:
  std::shared_ptr<platform::ui::Page> MakeRootPage() override;
  // None: the stand-in has no detail page.
  platform::ui::Navigation* RootDetailNavigation() override;

  // These fail with an invalid-operation error.
  std::shared_ptr<platform::ui::Page> CreateSignInPage() override;
  bool IsSignInPage(const platform::ui::Page& page) const override;
  std::shared_ptr<platform::ui::Page> CreateTableFormPage() override;
  std::shared_ptr<platform::ui::Page> MakeLoadingPage() override;
  std::shared_ptr<platform::ui::Page> MakeTenTabPage(std::shared_ptr<const RightsSet> context,
                                                     std::vector<RecordPtr> records,
                                                     RecordPtr record, int32_t start) override;
  std::shared_ptr<platform::ui::Page> MakeSubjectPage(
      std::shared_ptr<const TextMappedRecord> subject) override;
};

}  // namespace velkaro
