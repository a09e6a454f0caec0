#pragma once

#include "platform/core/Error.h"

namespace platform::net {

// Transport failures, each its own type so callers and policies can tell them apart.

// No reply was received: name resolution, connection, TLS handshake or certificate check,
// or the connection broke before the reply was complete.
class HttpRequestError : public core::Error {
 public:
  using core::Error::Error;
};

// The exchange did not finish within its time limit (connecting or in total).
class HttpTimeoutError : public core::Error {
 public:
  using core::Error::Error;
};

// The caller cancelled the request.
class RequestCanceledError : public core::Error {
 public:
  explicit RequestCanceledError(std::string message = "The request was canceled.")
      : core::Error(std::move(message)) {}
};

// The request was refused before anything was sent: plain http to a host other than this
// machine, or certificates to trust that cannot be read. Retrying cannot help.
class TransportSecurityError : public core::Error {
 public:
  using core::Error::Error;
};

// The reply's body was larger than the transport takes, and the transfer was stopped there; or
// its rows would outgrow what was asked (see ReplyReader). The same request would bring the same
// reply, so it is not retried.
class ReplyTooLargeError : public core::Error {
 public:
  using core::Error::Error;
};

// A reply arrived but could not be read as the expected content.
class UnreadableReplyError : public core::Error {
 public:
  using core::Error::Error;
};

}  // namespace platform::net
