#pragma once

#include <string>

#include "platform/core/Error.h"

namespace velkaro::devserver {

// A request the server refuses: its status, and a message that names no secret.
class RequestError : public platform::core::Error {
 public:
  RequestError(int status, std::string message)
      : platform::core::Error(std::move(message)), status_(status) {}
  int Status() const { return status_; }

 private:
  int status_;
};

}  // namespace velkaro::devserver
