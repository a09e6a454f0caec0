#pragma once

#include "platform/core/Error.h"

namespace platform::https {

enum class ExchangeFailure {
  // Nothing was sent: a URL that is not secure or not one, a request that cannot be written, or
  // certificates to trust that cannot be read. Retrying cannot help.
  Refused,
  // No whole reply was received: name resolution, connection, TLS handshake or certificate
  // check, a connection that broke, a reply that cannot be read or is too large.
  Failed,
  // The exchange did not finish within its time limit.
  TimedOut,
};

// Why an exchange gave no reply.
class ExchangeError : public core::Error {
 public:
  ExchangeError(ExchangeFailure failure, std::string message)
      : core::Error(std::move(message)), failure_(failure) {}

  ExchangeFailure Failure() const { return failure_; }

 private:
  ExchangeFailure failure_;
};

// Throws ExchangeError (Refused): the request is not sent.
[[noreturn]] inline void Refuse(std::string message) {
  throw ExchangeError(ExchangeFailure::Refused, std::move(message));
}

}  // namespace platform::https
