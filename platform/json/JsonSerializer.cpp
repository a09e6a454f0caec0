/*
 * Holds the process-wide default serializer in an atomic shared pointer. Replacing it swaps the
 * whole object, so a caller that loaded the old one keeps it alive.
 */
#include "platform/json/JsonSerializer.h"

#include <atomic>

namespace platform::json {
namespace {

std::atomic<std::shared_ptr<const JsonSerializer>>& DefaultSlot() {
  static std::atomic<std::shared_ptr<const JsonSerializer>> slot{
      std::make_shared<const JsonSerializer>()};
  return slot;
}

}  // namespace

std::shared_ptr<const JsonSerializer> JsonSerializer::Default() { return DefaultSlot().load(); }

void JsonSerializer::SetDefault(JsonSettings settings) {
  DefaultSlot().store(std::make_shared<const JsonSerializer>(std::move(settings)));
}

}  // namespace platform::json
