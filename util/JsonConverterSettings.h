#pragma once

#include "platform/json/JsonSettings.h"

namespace velkaro {

// The serializer's settings with the converters of the server's enumerations and dates; the app
// makes them the default serializer's at start.
platform::json::JsonSettings JsonConverterSettings();

}  // namespace velkaro
