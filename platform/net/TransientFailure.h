#pragma once

#include <exception>

namespace platform::net {

// The failures worth trying again: connection failures, time-outs, and error replies of the
// server's side (5xx) or asking to come back (408, 429). Other client errors such as 401 and
// 404, cancellation, an open circuit and a full bulkhead are not.
bool IsTransientFailure(const std::exception_ptr& failure);

}  // namespace platform::net
