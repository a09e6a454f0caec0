#pragma once

#include "platform/json/JsonSettings.h"

namespace velkaro {

// How the server's requests and replies map to JSON: the app's serializer settings with their
// converters, and the server's camel-case member names.
platform::json::JsonSettings ServerJsonSettings();

}  // namespace velkaro
