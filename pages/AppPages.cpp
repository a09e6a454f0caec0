/*
 * Gives code below the pages a way to open them without including their headers. The factories
 * forward to the page classes' own Create functions and return the result as a plain Page; the
 * other two methods recognise a sign-in page by its type and look up the navigation of the current
 * root.
 */
#include "pages/AppPages.h"

#include <utility>

#include "pages/CurrentRootPage.h"
#include "pages/LoadingPage.h"
#include "pages/LoginPage.h"
#include "pages/RootFlyoutPage.h"
#include "pages/TableFormPage.h"
#include "pages/TenTabPage.h"
#include "pages/TwoTabPage.h"
#include "platform/locator/Locator.h"
#include "server/ICurrentContextService.h"

namespace velkaro {

std::shared_ptr<platform::ui::Page> AppPages::CreateSignInPage() { return LoginPage::Create(); }

// A cast of the pointer, not of the reference, yields null for other pages instead of throwing.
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

// Null without such a root, so callers must check. The pointer owns nothing and is good only while
// that page's navigation lives.
platform::ui::Navigation* AppPages::RootDetailNavigation() {
  const auto root = CurrentRootPage();
  return root ? &root->DetailNavigation().StackNavigation() : nullptr;
}

}  // namespace velkaro
