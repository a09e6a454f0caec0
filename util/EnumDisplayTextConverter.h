#pragma once

#include <typeindex>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"
#include "platform/ui/IValueConverter.h"

namespace velkaro {

// The display text of an enumeration member (DisplayText), empty for no value; InvalidCastError for
// a value of another type. The target type, parameter and culture are ignored; texts use the
// current culture.
class EnumDisplayTextConverter final : public platform::ui::IValueConverter {
 public:
  platform::core::Value Convert(const platform::core::Value& value, std::type_index targetType,
                                const platform::core::Value& parameter,
                                const platform::core::Culture& culture) const override;
  // NotImplementedError.
  platform::core::Value ConvertBack(const platform::core::Value& value, std::type_index targetType,
                                    const platform::core::Value& parameter,
                                    const platform::core::Culture& culture) const override;
};

}  // namespace velkaro
