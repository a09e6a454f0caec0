/*
 * Reports the exception in flight before the process dies, then hands over to the handler that was
 * installed before.
 */
#include "platform/async/TerminateReporter.h"

#include <cstdlib>
#include <exception>

#include "platform/async/UnhandledError.h"

namespace platform::async {
namespace {

std::terminate_handler previousHandler = nullptr;

[[noreturn]] void ReportAndTerminate() {
  if (auto error = std::current_exception()) ReportUnhandled("terminate", std::move(error));
  if (previousHandler) previousHandler();
  std::abort();
}

}  // namespace

void InstallTerminateReporter() {
  const std::terminate_handler previous = std::set_terminate(ReportAndTerminate);
  // Recording ReportAndTerminate here would make it call itself without end.
  if (previous != ReportAndTerminate) previousHandler = previous;
}

}  // namespace platform::async
