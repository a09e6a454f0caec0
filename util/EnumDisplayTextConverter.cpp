/*
 * Lets a binding show an enumeration member through DisplayText, in one direction only.
 */
#include "util/EnumDisplayTextConverter.h"

#include "platform/core/Error.h"
#include "util/DisplayText.h"

namespace velkaro {

using platform::core::Value;

Value EnumDisplayTextConverter::Convert(const Value& value, std::type_index, const Value&,
                                        const platform::core::Culture&) const {
  // No value passes this check, because DisplayText turns it into the empty text; a value of any
  // other kind is turned away before DisplayText runs.
  if (!value.IsAbsent() && !value.IsEnum()) throw platform::core::InvalidCastError();
  return DisplayText(value);
}

Value EnumDisplayTextConverter::ConvertBack(const Value&, std::type_index, const Value&,
                                            const platform::core::Culture&) const {
  throw platform::core::NotImplementedError();
}

}  // namespace velkaro
