/*
 * Claims plain date-time members and leaves both directions to the platform's shared date-time
 * functions, adding its own check of the token's kind before a read.
 */
#include "util/DateJsonConverter.h"

#include <typeindex>

#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/json/JsonPath.h"
#include "platform/json/TemporalJson.h"

namespace velkaro {

using platform::core::DateTime;

bool DateJsonConverter::CanConvert(const platform::json::DeclaredType& type) const {
  return type.Type == std::type_index(typeid(DateTime));
}

platform::core::Value DateJsonConverter::Read(const boost::json::value& token,
                                              const platform::json::DeclaredType&) const {
  // Checked ahead of the shared reader, so a number or a null gives this error whatever that
  // reader would make of it.
  if (!token.is_string()) throw platform::core::FormatError();
  return platform::json::ReadDateTime(token, platform::json::JsonPath());
}

boost::json::value DateJsonConverter::Write(const platform::core::Value& value) const {
  return platform::json::WriteDateTime(value.As<DateTime>());
}

}  // namespace velkaro
