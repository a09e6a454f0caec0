/*
 * Makes bare pages for tests and records the requests: counters for sign-in, table form and
 * loading pages, lists of the arguments for the others. RootShown and PageFailure are the switches
 * that change what the methods give.
 */
#include "tests/support/FakeAppPages.h"

#include <utility>

namespace velkaro::testing {

platform::ui::NavigationPage& FakeAppPages::Detail() {
  // Made on first use and then kept, so later calls reach the same navigation stack.
  if (!detail_) {
    detail_ = std::make_shared<platform::ui::NavigationPage>(
        std::make_shared<platform::ui::ContentPage>());
  }
  return *detail_;
}

std::shared_ptr<platform::ui::Page> FakeAppPages::CreateSignInPage() {
  ++SignInPages;
  return std::make_shared<SignInPage>();
}

bool FakeAppPages::IsSignInPage(const platform::ui::Page& page) const {
  return dynamic_cast<const SignInPage*>(&page) != nullptr;
}

std::shared_ptr<platform::ui::Page> FakeAppPages::CreateTableFormPage() {
  ++TableFormPages;
  return std::make_shared<TableFormPage>();
}

std::shared_ptr<platform::ui::Page> FakeAppPages::MakeLoadingPage() {
  ++LoadingPages;
  return std::make_shared<LoadingPage>();
}

platform::ui::Navigation* FakeAppPages::RootDetailNavigation() {
  // While RootShown is false the caller gets null, and Detail is not called, so no page is made.
  return RootShown ? &Detail().StackNavigation() : nullptr;
}

std::shared_ptr<platform::ui::Page> FakeAppPages::MakeTenTabPage(
    std::shared_ptr<const RightsSet> context, std::vector<RecordPtr> records, RecordPtr record,
    int32_t start) {
  // Thrown before anything is recorded, so a failed request leaves no entry in TenTabPages.
  if (PageFailure) std::rethrow_exception(PageFailure);
  auto page = std::make_shared<TenTabPage>();
  // page is copied rather than moved because it is still returned below.
  TenTabPages.push_back({std::move(context), std::move(records), std::move(record), start, page});
  return page;
}

std::shared_ptr<platform::ui::Page> FakeAppPages::MakeSubjectPage(
    std::shared_ptr<const TextMappedRecord> subject) {
  if (PageFailure) std::rethrow_exception(PageFailure);
  SubjectPages.push_back(std::move(subject));
  return std::make_shared<SubjectPage>();
}

}  // namespace velkaro::testing
