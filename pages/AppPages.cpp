#include "pages/AppPages.h"

#include <utility>

#include "pages/LoadingPage.h"
#include "pages/LoginPage.h"
#include "pages/TableFormPage.h"
#include "pages/TenTabPage.h"
#include "pages/TwoTabPage.h"
#include "platform/core/Error.h"
#include "platform/locator/Locator.h"
#include "server/ICurrentContextService.h"

namespace velkaro {

AppPages::AppPages(std::shared_ptr<IAppPages> others) : others_(std::move(others)) {
  if (!others_) throw platform::core::ArgumentMissingError("others");
}

std::shared_ptr<platform::ui::Page> AppPages::CreateSignInPage() { return LoginPage::Create(); }

bool AppPages::IsSignInPage(const platform::ui::Page& page) const {
  return dynamic_cast<const LoginPage*>(&page) != nullptr;
}

std::shared_ptr<platform::ui::Page> AppPages::MakeLoadingPage() { return LoadingPage::Create(); }

std::shared_ptr<platform::ui::Page> AppPages::MakeTenTabPage(
    std::shared_ptr<const RightsSet> context, std::vector<RecordPtr> records, RecordPtr record,
    int32_t start) {
  return TenTabPage::Create(std::move(context), std::move(records), std::move(record), start);
}

std::shared_ptr<platform::ui::Page> AppPages::MakeSubjectPage(
    std::shared_ptr<const TextMappedRecord> subject) {
  return TwoTabPage::Create(std::move(subject));
}

std::shared_ptr<platform::ui::Page> AppPages::CreateTableFormPage() {
  return TableFormPage::Create(
      platform::locator::Locator::Current().GetService<ICurrentContextService>());
}

std::shared_ptr<platform::ui::Page> AppPages::MakeRootPage() { return others_->MakeRootPage(); }

platform::ui::Navigation* AppPages::RootDetailNavigation() {
  return others_->RootDetailNavigation();
}

}  // namespace velkaro
