/*
 * Negates a boolean for display, in one direction only.
 */
#include "util/InverseBooleanConverter.h"

#include "platform/core/Error.h"

namespace velkaro {

using platform::core::Value;

// The type test comes first, so an absent or text value gives true without ever reaching As<bool>.
Value InverseBooleanConverter::Convert(const Value& value, std::type_index, const Value&,
                                       const platform::core::Culture&) const {
  return value.Is<bool>() ? !value.As<bool>() : true;
}

Value InverseBooleanConverter::ConvertBack(const Value&, std::type_index, const Value&,
                                           const platform::core::Culture&) const {
  throw platform::core::NotImplementedError();
}

}  // namespace velkaro
