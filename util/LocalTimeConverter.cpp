/*
 * Turns a date value into local time for display; there is no way back.
 */
#include "util/LocalTimeConverter.h"

#include "platform/core/DateTime.h"
#include "platform/core/Error.h"

namespace velkaro {

using platform::core::Value;

Value LocalTimeConverter::Convert(const Value& value, std::type_index, const Value&,
                                  const platform::core::Culture&) const {
  // An absent value returns early because As<DateTime> needs a date to read.
  if (value.IsAbsent()) return {};
  return value.As<platform::core::DateTime>().ToLocalTime();
}

Value LocalTimeConverter::ConvertBack(const Value&, std::type_index, const Value&,
                                      const platform::core::Culture&) const {
  // Bindings that write back to their source cannot use this converter.
  throw platform::core::NotImplementedError();
}

}  // namespace velkaro
