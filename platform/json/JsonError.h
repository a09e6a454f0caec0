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

// A text whose values would outgrow the bounds of its read (see ReadBounds).
class JsonBoundError : public JsonError {
 public:
  using JsonError::JsonError;
};

}  // namespace platform::json
