#pragma once

#include <typeindex>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"

namespace platform::ui {

// Converts between a binding's source value and its target value. Either direction may throw;
// a binding then leaves the other side unchanged and logs the failure. A converter that cannot
// convert back throws NotImplementedError.
class IValueConverter {
 public:
  virtual ~IValueConverter() = default;
  virtual core::Value Convert(const core::Value& value, std::type_index targetType,
                              const core::Value& parameter, const core::Culture& culture) const = 0;
  virtual core::Value ConvertBack(const core::Value& value, std::type_index targetType,
                                  const core::Value& parameter,
                                  const core::Culture& culture) const = 0;
};

}  // namespace platform::ui
