#pragma once

#include <typeindex>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"
#include "platform/ui/IValueConverter.h"

namespace velkaro {

// The same instant in local time (a date of unspecified kind taken as universal); no value stays
// none; InvalidCastError for a value that is no date. The target type, parameter and culture are
// ignored; texts use the current culture.
class LocalTimeConverter final : public platform::ui::IValueConverter {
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
