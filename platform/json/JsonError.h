#pragma once

#include <string>

#include "platform/core/Error.h"

namespace platform::json {

// A JSON text that does not parse, or a JSON value that does not fit the type it is read into.
class JsonError : public core::FormatError {
 public:
  explicit JsonError(std::string message, std::exception_ptr inner = {})
      : core::FormatError(std::move(message), std::move(inner)) {}
};

}  // namespace platform::json
