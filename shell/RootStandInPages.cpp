#include "shell/RootStandInPages.h"

#include <string>

#include "platform/core/Error.h"
#include "shell/MainApplication.h"
#include "shell/StandInPage.h"

namespace velkaro {

namespace {

// Being noreturn, it lets the members below that have a return type end in this call without a
// return statement.
[[noreturn]] void NotMadeHere() {
  throw platform::core::InvalidOperationError("The app's pages make this page themselves.");
}

}  // namespace

std::shared_ptr<platform::ui::Page> RootStandInPages::MakeRootPage() {
  return StandInPage::Create(std::string(MainApplication::RootPageName));
}

platform::ui::Navigation* RootStandInPages::RootDetailNavigation() { return nullptr; }

std::shared_ptr<platform::ui::Page> RootStandInPages::CreateSignInPage() { NotMadeHere(); }

bool RootStandInPages::IsSignInPage(const platform::ui::Page& /*page*/) const { NotMadeHere(); }

std::shared_ptr<platform::ui::Page> RootStandInPages::CreateTableFormPage() { NotMadeHere(); }

std::shared_ptr<platform::ui::Page> RootStandInPages::MakeLoadingPage() { NotMadeHere(); }

std::shared_ptr<platform::ui::Page> RootStandInPages::MakeTenTabPage(
    std::shared_ptr<const RightsSet> /*context*/, std::vector<RecordPtr> /*records*/,
    RecordPtr /*record*/, int32_t /*start*/) {
  NotMadeHere();
}

std::shared_ptr<platform::ui::Page> RootStandInPages::MakeSubjectPage(
    std::shared_ptr<const TextMappedRecord> /*subject*/) {
  NotMadeHere();
}

}  // namespace velkaro
