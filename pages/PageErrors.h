#pragma once

#include <exception>
#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/rx/Observable.h"
#include "platform/ui/Page.h"

namespace velkaro {

// The one reaction of the pages to an error their own handlers caught.
class PageErrors {
 public:
  PageErrors() = delete;

  // Logs the error under the origin ("LoginPage.OnLogoTapped") and reports it to telemetry as a
  // handled error with the origin as property. With a page (the user started the action) it then
  // shows the error alert on that page and completes when the alert is closed. Never fails:
  // an alert that cannot be shown is logged.
  static platform::async::Task<> Report(std::exception_ptr error, std::string origin,
                                        std::shared_ptr<platform::ui::Page> alertOn = nullptr);
  // Reports each failure of the stream (a command's errors) as Report does, with the alert on the
  // page while it lives, until the connection ends.
  [[nodiscard]] static platform::core::Connection Follow(
      const platform::rx::Observable<std::exception_ptr>& failures, std::string origin,
      std::weak_ptr<platform::ui::Page> alertOn);

  // The property name under which the origin is reported.
  static constexpr const char* OriginProperty = "origin";
};

}  // namespace velkaro
