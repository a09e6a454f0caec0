#pragma once

#include <exception>
#include <string_view>

namespace platform::rx {

// A failure that nobody handles: logged and raised on the process-wide unhandled-error event,
// never thrown on, so it cannot end the process.
void ReportUnobservedError(const std::exception_ptr& error, std::string_view origin);

}  // namespace platform::rx
