#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ios/common/NotificationServiceExtension.h"

namespace platform::ios {

// The extension classes a program offers, by the class names the host is asked for.
class ExtensionClassRegistry {
 public:
  using Factory = std::function<std::shared_ptr<NotificationServiceExtension>()>;

  // Registering a name again replaces its factory.
  void Register(std::string className, Factory factory);
  template <class T>
  void Register(std::string className) {
    Register(std::move(className), [] { return std::make_shared<T>(); });
  }

  // A new object of the class; null for a name not registered.
  std::shared_ptr<NotificationServiceExtension> Create(std::string_view className) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace platform::ios
