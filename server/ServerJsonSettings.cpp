#include "server/ServerJsonSettings.h"

#include "platform/json/JsonSerializer.h"

namespace velkaro {

platform::json::JsonSettings ServerJsonSettings() {
  platform::json::JsonSettings settings = platform::json::JsonSerializer::Default()->Settings();
  settings.Naming = platform::json::NamingPolicy::CamelCase;
  return settings;
}

}  // namespace velkaro
