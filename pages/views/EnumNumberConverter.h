#pragma once

#include <typeindex>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"
#include "platform/ui/IValueConverter.h"

namespace velkaro {

// A whole number to the member of the target's enum type with that number, for view models that
// give a view's kinds as plain numbers. A number no member has still converts, so that the view
// decides what it shows for it. None stays none and an enum value passes as it is; any other
// value, or a target that is no described enum, is an InvalidCastError.
class EnumNumberConverter final : public platform::ui::IValueConverter {
 public:
  platform::core::Value Convert(const platform::core::Value& value, std::type_index targetType,
                                const platform::core::Value& parameter,
                                const platform::core::Culture& culture) const override;
  // NotImplementedError: the kinds are read one way.
  platform::core::Value ConvertBack(const platform::core::Value& value, std::type_index targetType,
                                    const platform::core::Value& parameter,
                                    const platform::core::Culture& culture) const override;
};

}  // namespace velkaro
