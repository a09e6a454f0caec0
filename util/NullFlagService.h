#pragma once

#include <optional>

#include "platform/core/Value.h"

namespace velkaro {

// A flag service that does nothing and whose flag is always off; registered where the platform
// has no such service.
class NullFlagService {
 public:
  void Notify() const;
  std::optional<bool> Flag() const;
  std::optional<bool> Flag(const platform::core::Value& argument) const;
};

}  // namespace velkaro
