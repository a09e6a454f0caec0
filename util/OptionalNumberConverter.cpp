/*
 * Converts between an optional number and its editable text, with one marker text standing for all
 * negative numbers.
 */
#include "util/OptionalNumberConverter.h"

#include <string>

#include "platform/core/Boxing.h"
#include "platform/core/Error.h"
#include "platform/core/NumberParse.h"

namespace velkaro {

using platform::core::Culture;
using platform::core::Value;

Value OptionalNumberConverter::Convert(const Value& value, std::type_index, const Value&,
                                       const Culture&) const {
  if (value.IsAbsent()) return {};
  const double number = platform::core::UnboxFloating<double>(value);
  // -0.5 and -7 both show the marker, while 0 shows as a number.
  if (number < 0) return NoValueText;
  return Value(number).ToString(Culture::Current());
}

Value OptionalNumberConverter::ConvertBack(const Value& value, std::type_index, const Value&,
                                           const Culture&) const {
  if (value.IsAbsent()) return {};
  const std::string text = value.As<std::string>();
  // Tested before parsing, as the marker alone is no number. A shown -7 therefore comes back as
  // -1.
  if (text == NoValueText) return -1.0;
  const auto number = platform::core::TryParseDouble(text, Culture::Current());
  if (!number) throw platform::core::FormatError("\"" + text + "\" is not a number.");
  return *number;
}

}  // namespace velkaro
