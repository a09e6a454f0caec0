#pragma once

#include <exception>
#include <string>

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

}  // namespace platform::async
