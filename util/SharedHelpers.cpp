/*
 * Orders entity records by a chosen member and sorts failures into kinds. HandleError asks
 * IsRefusedUser first: a refused user leads to ShowSignInPage by way of the main loop, anything
 * else to the log. IsRefusedUser and ComesFromTheAppsEnd share AnyInChain, which walks the inner
 * errors with a test given by the caller.
 */
#include "util/SharedHelpers.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/ProcessEnd.h"
#include "platform/collation/CultureCollator.h"
#include "platform/core/Comparison.h"
#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/dialogs/DialogService.h"
#include "platform/json/JsonSerializer.h"
#include "platform/locator/Locator.h"
#include "platform/net/HttpErrors.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/Page.h"
#include "server/records/ErrorReplyRecord.h"
#include "util/IAppPages.h"

namespace velkaro {

using platform::core::CompareValues;
using platform::core::DateTime;

namespace {

// Absent both when the record has no Ref8 and when Ref8 has no date, so the two cases sort alike.
std::optional<DateTime> RelatedDate(const MainEntityRecord& record) {
  return record.Ref8 ? record.Ref8->Optional1 : std::nullopt;
}

std::shared_ptr<platform::locator::Logger> SharedHelpersLog() {
  return platform::locator::Locator::Current().GetLogger<SharedHelpers>();
}

// Throws when something needed for the switch is lacking; ShowSignInPage turns that into a log
// entry.
void SwitchToSignIn() {
  auto* application = platform::ui::Application::Current();
  if (application == nullptr || !application->MainPage()) {
    throw platform::core::InvalidOperationError("There is no main page to switch from.");
  }
  const auto pages = platform::locator::Locator::Current().GetService<IAppPages>();
  if (!pages) throw platform::core::InvalidOperationError("No page maker is registered.");
  const std::vector<std::shared_ptr<platform::ui::Page>> stack =
      application->MainPage()->GetNavigation().NavigationStack();
  // The last entry of the stack is the page on top. Several commands refused together each post a
  // switch, and this check keeps the later ones from replacing a sign-in page already in use. An
  // empty stack goes on to the switch.
  if (!stack.empty() && pages->IsSignInPage(*stack.back())) return;
  application->SetMainPage(
      std::make_shared<platform::ui::NavigationPage>(pages->CreateSignInPage()));
}

// Whether found holds for an error of the chain of inner errors: what a command sees comes
// wrapped in the errors of the services in between.
bool AnyInChain(std::exception_ptr error, bool (*found)(const platform::core::Error&)) noexcept {
  while (error) {
    try {
      std::rethrow_exception(error);
    } catch (const platform::core::Error& each) {
      if (found(each)) return true;
      // Steps one level inward; the running handler keeps the current error alive although its
      // pointer is replaced. The loop ends when there is no inner error.
      error = each.Inner();
    } catch (...) {
      // An exception of another type offers no inner error to follow, so the walk ends without a
      // find.
      return false;
    }
  }
  return false;
}

}  // namespace

// Ties are not broken by a second member: records equal in the chosen one give 0, and their order
// is left to the sort that calls this.
int SharedHelpers::CompareRecords(const MainEntityRecord& a, const MainEntityRecord& b, int mode) {
  switch (mode) {
    case 0:
      return CompareValues(a.OptionalNumber1, b.OptionalNumber1);
    case 1:
      return platform::collation::CultureCollator::CompareOptional(a.Ref7, b.Ref7);
    case 2:
      // The sign is turned to put newer dates first: 1 May against 3 May compares negative,
      // becomes positive, and 3 May leads. It also moves absent dates from first to last.
      return -CompareValues(RelatedDate(a), RelatedDate(b));
    case 3:
      return CompareValues(a.Kind, b.Kind);
    case 4:
      return CompareValues(a.OptionalNumber2, b.OptionalNumber2);
    case 5:
      return CompareValues(a.Date1, b.Date1);
    case 6:
      return CompareValues(a.Date6, b.Date6);
    case 7:
      return CompareValues(a.Date9, b.Date9);
    case 8:
      return CompareValues(a.Date10, b.Date10);
    case 9:
      return CompareValues(a.Date11, b.Date11);
    case 10:
      return CompareValues(a.Date8, b.Date8);
    default:
      return 0;
  }
}

void SharedHelpers::HandleError(std::exception_ptr error) noexcept {
  try {
    if (IsRefusedUser(error)) {
      // Posted rather than called, since this may run on any thread while the switch belongs to
      // the main one.
      platform::async::MainLoop::Instance().Post(&SharedHelpers::ShowSignInPage);
      return;
    }
    SharedHelpersLog()->Error(error, HandleErrorLogText);
    platform::dialogs::DialogService::Instance().HideLoading();
  } catch (...) {
    // The reaction to an error must not become one: there is nothing left to tell.
  }
}

// Runs from the main loop, where no command is waiting to take an exception, so a failed switch is
// caught and logged here.
void SharedHelpers::ShowSignInPage() {
  try {
    SwitchToSignIn();
  } catch (const std::exception& error) {
    SharedHelpersLog()->Error(error, SignInSwitchLogText);
  }
}

bool SharedHelpers::IsRefusedUser(std::exception_ptr error) noexcept {
  return AnyInChain(std::move(error), [](const platform::core::Error& each) {
    const auto* reply = dynamic_cast<const platform::net::ApiError*>(&each);
    return (reply != nullptr && reply->StatusCode() == 401) ||
           dynamic_cast<const platform::core::AuthenticationError*>(&each) != nullptr;
  });
}

bool SharedHelpers::ComesFromTheAppsEnd(std::exception_ptr error) noexcept {
  // Tested first, so once the end has begun the chain is not walked and even a null error gives
  // true.
  return platform::async::ProcessEnd::HasBegun() ||
         AnyInChain(std::move(error), [](const platform::core::Error& each) {
           return dynamic_cast<const platform::net::RequestCanceledError*>(&each) != nullptr;
         });
}

std::optional<std::string> SharedHelpers::ServerErrorText(const platform::net::ApiError& error) {
  if (error.Content().empty()) return std::nullopt;
  try {
    return platform::json::JsonSerializer::Default()
        ->Deserialize<ErrorReplyRecord>(error.Content())
        .Message;
  } catch (...) {
    // A body that cannot be read as an error reply counts as having no message, so callers have
    // one case to handle.
    return std::nullopt;
  }
}

}  // namespace velkaro
