#pragma once

#include <typeindex>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"
#include "platform/ui/IValueConverter.h"

namespace velkaro {

// A record's detail rows as the items of a list, one shared row each, so that cells bind each
// row's Caption and Value; no rows give no items. The target type, parameter and culture are
// ignored.
class DetailRowsConverter final : public platform::ui::IValueConverter {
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
