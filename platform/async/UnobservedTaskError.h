#pragma once

#include "platform/core/Error.h"
#include "platform/core/Event.h"

namespace platform::async {

// A failed task was let go without anyone having awaited, waited on, read or detached it.
struct UnobservedTaskErrorArgs {
  core::AggregateError Error;
};

// The process-wide event for unobserved task failures; each failure is raised exactly once, on a
// pool thread, never inline where the last reference happened to be dropped.
core::Event<UnobservedTaskErrorArgs>& UnobservedTaskError();

// Blocks until every unobserved failure reported so far has been raised.
void FlushUnobserved();

namespace detail {
void ReportUnobserved(std::exception_ptr error) noexcept;
}  // namespace detail

}  // namespace platform::async
