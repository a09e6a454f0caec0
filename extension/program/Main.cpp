// velkaro-notification-service: the notification service extension, started once per push.

#include "extension/Dummy.h"
#include "extension/NotificationService.h"
#include "platform/ios/common/ExtensionHost.h"

// Registers the two extension classes under the string names the host finds them by, then hands
// the registry over by move and returns the host's result as the exit code.
int main(int argc, char** argv) {
  platform::ios::ExtensionClassRegistry registry;
  registry.Register<velkaro::extension::NotificationService>("NotificationService");
  registry.Register<velkaro::extension::Dummy>("Dummy");
  return platform::ios::ExtensionHost(std::move(registry)).Main(argc, argv);
}
