/*
 * Stores boxed values under string keys. On a missing key TryGet returns an empty optional while
 * Get throws; on a hit TryGet copies the value, whereas Get hands out a reference into the map.
 */
#include "platform/ui/ResourceDictionary.h"

#include "platform/core/Error.h"

namespace platform::ui {

void ResourceDictionary::Add(std::string key, core::Value value) {
  entries_.insert_or_assign(std::move(key), std::move(value));
}

bool ResourceDictionary::Contains(std::string_view key) const {
  return entries_.contains(std::string(key));
}

std::optional<core::Value> ResourceDictionary::TryGet(std::string_view key) const {
  auto found = entries_.find(std::string(key));
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

const core::Value& ResourceDictionary::Get(std::string_view key) const {
  auto found = entries_.find(std::string(key));
  if (found == entries_.end()) {
    throw core::KeyNotFoundError("No resource has the key \"" + std::string(key) + "\".");
  }
  // Adding the same key again changes the value behind this reference, as insert_or_assign assigns
  // in place.
  return found->second;
}

}  // namespace platform::ui
