#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Event.h"

namespace platform::async {

// What escaped a job of an executor or a detached task: who ran it and the caught object,
// which need not be a std::exception.
struct UnhandledErrorArgs {
  std::string Sender;
  std::exception_ptr Error;
};

// The process-wide event for failures nobody else can handle; raising it never ends the process.
core::Event<UnhandledErrorArgs>& UnhandledError();

// Raises UnhandledError; with no handler attached, or when a handler throws, the failure is
// written to standard error instead.
void ReportUnhandled(std::string sender, std::exception_ptr error) noexcept;

// Runs the action; what escapes it is reported as unhandled, from the sender.
void RunReportingUnhandled(std::string_view sender, const std::function<void()>& action) noexcept;

}  // namespace platform::async
