#pragma once

namespace platform::async {

// Installs a std::terminate handler that first raises the failure being handled, if any, on
// UnhandledError with the sender "terminate", then ends the process as before. Installing twice
// keeps one reporter.
void InstallTerminateReporter();

}  // namespace platform::async
