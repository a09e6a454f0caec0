#pragma once

#include <typeindex>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"
#include "platform/ui/IValueConverter.h"

namespace velkaro {

// The image file of a launcher row: an event kind gives its kind's image, a status text its
// status's image; no image for any other value, a kind without one or an unknown status.
class EventImageConverter final : public platform::ui::IValueConverter {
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
