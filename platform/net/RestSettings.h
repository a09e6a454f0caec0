#pragma once

#include "platform/json/JsonSettings.h"

namespace platform::net {

// The settings of one REST client: how its request bodies and replies map to JSON.
struct RestSettings {
  json::JsonSettings Json;
};

}  // namespace platform::net
