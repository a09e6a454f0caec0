/*
 * Maps class names to factories and makes a new extension object on request.
 */
#include "platform/ios/common/ExtensionClassRegistry.h"

namespace platform::ios {

void ExtensionClassRegistry::Register(std::string className, Factory factory) {
  factories_.insert_or_assign(std::move(className), std::move(factory));
}

std::shared_ptr<NotificationServiceExtension> ExtensionClassRegistry::Create(
    std::string_view className) const {
  // The transparent comparator finds a string_view without building a string.
  const auto found = factories_.find(className);
  // An empty factory is treated like an unknown name, since calling it would throw.
  if (found == factories_.end() || !found->second) return nullptr;
  return found->second();
}

}  // namespace platform::ios
