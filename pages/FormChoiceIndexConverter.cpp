/*
 * Turns a chosen entry into its position in a list fixed at construction, and a position back into
 * the entry there.
 */
#include "pages/FormChoiceIndexConverter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/Boxing.h"
#include "platform/core/Error.h"
#include "platform/rx/ValueBoxing.h"

namespace velkaro {

using platform::core::Value;

FormChoiceIndexConverter::FormChoiceIndexConverter(std::vector<FormChoice> choices)
    : choices_(std::move(choices)) {}

Value FormChoiceIndexConverter::Convert(const Value& value, std::type_index, const Value&,
                                        const platform::core::Culture&) const {
  if (!value.Is<std::shared_ptr<const FormChoice>>()) return int32_t{-1};
  const FormChoice& chosen = *value.As<std::shared_ptr<const FormChoice>>();
  // Equality decides, so of equal entries the first is reported: with A, B, B either B converts to
  // 1.
  const auto found = std::find(choices_.begin(), choices_.end(), chosen);
  return found == choices_.end() ? int32_t{-1} : static_cast<int32_t>(found - choices_.begin());
}

Value FormChoiceIndexConverter::ConvertBack(const Value& value, std::type_index, const Value&,
                                            const platform::core::Culture&) const {
  const int32_t index = value.Is<int32_t>() ? value.As<int32_t>() : -1;
  // The sign is tested before the cast, which would turn -1 into a huge number. With three entries
  // 0 to 2 pass; the -1 that Convert gives for no match throws.
  if (index < 0 || static_cast<std::size_t>(index) >= choices_.size()) {
    throw platform::core::ArgumentOutOfRangeError("value");
  }
  return platform::rx::Box(choices_[static_cast<std::size_t>(index)]);
}

}  // namespace velkaro
