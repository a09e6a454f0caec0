/*
 * Builds new settings on each call, holding freshly made converters: the one for enumerations,
 * then the one for dates.
 */
#include "util/JsonConverterSettings.h"

#include <memory>

#include "util/DateJsonConverter.h"
#include "util/EnumJsonConverter.h"

namespace velkaro {

platform::json::JsonSettings JsonConverterSettings() {
  return platform::json::JsonSettings{
      .Converters = {std::make_shared<EnumJsonConverter>(), std::make_shared<DateJsonConverter>()}};
}

}  // namespace velkaro
