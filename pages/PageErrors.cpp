/*
 * Turns a caught exception into a log entry, a telemetry event and, where a page is given, an
 * alert on it. Follow feeds each error of a stream into the same Report as a detached task.
 */
#include "pages/PageErrors.h"

#include <utility>

#include "platform/async/Detach.h"
#include "platform/locator/Locator.h"
#include "platform/telemetry/Telemetry.h"
#include "util/ShowErrorAlert.h"

namespace velkaro {

namespace {

std::shared_ptr<platform::locator::Logger> PageErrorsLog() {
  return platform::locator::Locator::Current().GetLogger<PageErrors>();
}

}  // namespace

platform::async::Task<> PageErrors::Report(std::exception_ptr error, std::string origin,
                                           std::shared_ptr<platform::ui::Page> alertOn) {
  PageErrorsLog()->Error(error, origin + " failed.");
  platform::telemetry::Telemetry::Instance().TrackError(error, {{OriginProperty, origin}});
  // The error is logged and tracked by now, so a missing page costs only the alert.
  if (!alertOn) co_return;
  std::exception_ptr alertError;
  try {
    co_await ShowErrorAlert(std::move(alertOn));
  } catch (...) {
    alertError = std::current_exception();
  }
  if (alertError)
    PageErrorsLog()->Error(alertError, origin + ": the error alert could not be shown.");
}

platform::core::Connection PageErrors::Follow(
    const platform::rx::Observable<std::exception_ptr>& failures, std::string origin,
    std::weak_ptr<platform::ui::Page> alertOn) {
  return failures.Subscribe(
      [origin = std::move(origin), alertOn = std::move(alertOn)](std::exception_ptr error) {
        // The page is locked anew for each error; once it has gone, Report gets null and shows no
        // alert. Report takes its arguments by value, so they live on in its coroutine after this
        // handler returns.
        platform::async::Detach(Report(error, origin, alertOn.lock()), origin);
      });
}

}  // namespace velkaro
