#pragma once

#include <typeindex>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"
#include "platform/ui/IValueConverter.h"

namespace velkaro {

// Shows a text with every occurrence of the current search term in bold, ignoring case; the
// parameter is the SearchTermSource that knows the term. A blank text gives no spans; a blank
// term, or one that does not occur, one plain span. Converts one way only.
class SearchHighlightConverter final : public platform::ui::IValueConverter {
 public:
  // A boxed FormattedText.
  platform::core::Value Convert(const platform::core::Value& value, std::type_index targetType,
                                const platform::core::Value& parameter,
                                const platform::core::Culture& culture) const override;
  // NotImplementedError.
  platform::core::Value ConvertBack(const platform::core::Value& value, std::type_index targetType,
                                    const platform::core::Value& parameter,
                                    const platform::core::Culture& culture) const override;
};

}  // namespace velkaro
