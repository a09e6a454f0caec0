#include "platform/rx/UnobservedError.h"

#include <string>

#include "platform/async/UnhandledError.h"
#include "platform/locator/Locator.h"

namespace platform::rx {

void ReportUnobservedError(const std::exception_ptr& error, std::string_view origin) {
  try {
    locator::Locator::Current().GetDefaultLogger()->Error(
        error, "Unobserved failure of " + std::string(origin));
  } catch (...) {
    // Reporting must go on even when logging fails.
  }
  async::ReportUnhandled(std::string(origin), error);
}

}  // namespace platform::rx
