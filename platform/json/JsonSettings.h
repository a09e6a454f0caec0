#pragma once

#include <memory>
#include <vector>

#include "platform/json/NamingPolicy.h"

namespace platform::json {

class IJsonConverter;
struct DeclaredType;

// The serializer's settings: member naming and converters for whole types.
struct JsonSettings {
  NamingPolicy Naming = NamingPolicy::CamelCase;
  // Asked in order; the first that can convert a declared type handles it. A member's own
  // converter comes before these.
  std::vector<std::shared_ptr<const IJsonConverter>> Converters{};

  const IJsonConverter* ConverterFor(const DeclaredType& type) const;
};

}  // namespace platform::json
