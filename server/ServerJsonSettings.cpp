/*
 * Sets camel-case naming on a local copy of the converter settings, leaving their other values
 * alone.
 */
#include "server/ServerJsonSettings.h"

#include "util/JsonConverterSettings.h"

namespace velkaro {

platform::json::JsonSettings ServerJsonSettings() {
  platform::json::JsonSettings settings = JsonConverterSettings();
  settings.Naming = platform::json::NamingPolicy::CamelCase;
  return settings;
}

}  // namespace velkaro
