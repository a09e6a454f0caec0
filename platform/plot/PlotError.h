#pragma once

#include <string>

#include "platform/core/Error.h"

namespace platform::plot {

// A model that cannot be drawn: an axis range that is empty after clamping, an unknown or
// duplicate axis key, a missing axis.
class PlotError : public core::Error {
 public:
  explicit PlotError(std::string message) : core::Error(std::move(message)) {}
};

}  // namespace platform::plot
