/*
 * Picks the first converter in list order that accepts the type, or null when none does.
 */
#include "platform/json/JsonSettings.h"

#include "platform/json/IJsonConverter.h"

namespace platform::json {

const IJsonConverter* JsonSettings::ConverterFor(const DeclaredType& type) const {
  for (const auto& converter : Converters) {
    if (converter->CanConvert(type)) return converter.get();
  }
  return nullptr;
}

}  // namespace platform::json
