#pragma once

#include <string_view>
#include <typeindex>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"
#include "platform/ui/IValueConverter.h"

namespace velkaro {

// An optional number where a negative value means none: shown as the no-value text, and typed back
// as -1. Other numbers show in their default text form. The target type, parameter and culture are
// ignored; texts use the current culture.
class OptionalNumberConverter final : public platform::ui::IValueConverter {
 public:
  // What the app shows for an empty value.
  static constexpr std::string_view NoValueText = "-";

  platform::core::Value Convert(const platform::core::Value& value, std::type_index targetType,
                                const platform::core::Value& parameter,
                                const platform::core::Culture& culture) const override;
  // No value stays none, the no-value text gives -1, any other text its number; FormatError for a
  // text that is no number (the binding keeps the source's value), InvalidCastError for a value
  // that is no text.
  platform::core::Value ConvertBack(const platform::core::Value& value, std::type_index targetType,
                                    const platform::core::Value& parameter,
                                    const platform::core::Culture& culture) const override;
};

}  // namespace velkaro
