#pragma once

#include "platform/json/JsonSettings.h"

namespace velkaro {

// How the server's requests and replies map to JSON, for the clients and the development server
// alike: the converters of the server's enumerations and dates that the app makes the default
// serializer's, and camel-case member names.
platform::json::JsonSettings ServerJsonSettings();

}  // namespace velkaro
