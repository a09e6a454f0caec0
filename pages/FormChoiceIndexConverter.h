#pragma once

#include <typeindex>
#include <vector>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"
#include "platform/ui/IValueConverter.h"
#include "viewmodels/FormChoice.h"

namespace velkaro {

// Between a chosen entry and its index in a picker over the same entries: a view model hands
// out a new copy of its choice on every read, which a picker could never find among its items
// by identity.
class FormChoiceIndexConverter final : public platform::ui::IValueConverter {
 public:
  explicit FormChoiceIndexConverter(std::vector<FormChoice> choices);

  // The index of the equal entry, -1 for none or for a value that holds no entry.
  platform::core::Value Convert(const platform::core::Value& value, std::type_index targetType,
                                const platform::core::Value& parameter,
                                const platform::core::Culture& culture) const override;
  // The entry at the index; ArgumentOutOfRangeError for an index outside the entries.
  platform::core::Value ConvertBack(const platform::core::Value& value, std::type_index targetType,
                                    const platform::core::Value& parameter,
                                    const platform::core::Culture& culture) const override;

 private:
  const std::vector<FormChoice> choices_;
};

}  // namespace velkaro
