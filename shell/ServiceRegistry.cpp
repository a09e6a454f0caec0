#include "shell/ServiceRegistry.h"

#include <memory>

#include "platform/async/UnobservedTaskError.h"
#include "platform/core/StepTimer.h"
#include "platform/json/Configuration.h"
#include "platform/json/JsonSerializer.h"
#include "platform/locator/Locator.h"
#include "server/AuxApiClientProvider.h"
#include "server/CurrentContextService.h"
#include "server/PersistedFlagSettings.h"
#include "server/ServerApiClientProvider.h"
#include "server/ShellStateService.h"
#include "settings/ApiEnvironmentService.h"
#include "settings/SharedAsyncService.h"
#include "shell/AppConfiguration.h"
#include "util/JsonConverterSettings.h"

namespace velkaro {

namespace {

using platform::locator::Locator;

std::shared_ptr<platform::locator::Logger> Log() {
  return Locator::Current().GetLogger<ServiceRegistry>();
}

template <class T>
std::shared_ptr<T> Resolve() {
  return Locator::Current().GetRequiredService<T>();
}

}  // namespace

ServiceRegistry& ServiceRegistry::Instance() {
  static ServiceRegistry instance;
  return instance;
}

ServiceRegistry::ServiceRegistry() { RegisterServices(); }

void ServiceRegistry::Reset() {
  registered_ = false;
  unobserved_.Disconnect();
}

void ServiceRegistry::RegisterServices() {
  if (registered_) return;
  registered_ = true;
  platform::core::StepTimer timer = platform::core::StepTimer::StartNew();
  unobserved_ = platform::async::UnobservedTaskError().Subscribe(
      [](const platform::async::UnobservedTaskErrorArgs& args) {
        Log()->Warn(args.Error, "A task failed and nobody observed its failure.");
      });
  // Every record and reply of the server reads and writes with the app's converters.
  platform::json::JsonSerializer::SetDefault(JsonConverterSettings());
  timer.AddMark("Hooks");

  Locator& locator = Locator::Current();
  locator.RegisterLazy<platform::json::Configuration>([] { return AppConfiguration::Load(); });
  if (!locator.GetService<IKeyValueStore>()) {
    locator.RegisterLazy<IKeyValueStore>([] { return std::make_shared<SharedAsyncService>(); });
  }
  locator.RegisterLazy<IApiEnvironmentService>(
      [] { return std::make_shared<ApiEnvironmentService>(Resolve<IKeyValueStore>()); });
  locator.RegisterLazy<IAuxApiClientProvider>(
      [] { return std::make_shared<AuxApiClientProvider>(Resolve<IApiEnvironmentService>()); });
  locator.RegisterLazy<IShellStateService>(
      [] { return std::make_shared<ShellStateService>(Resolve<IAuxApiClientProvider>()); });
  locator.RegisterLazy<IServerApiClientProvider>([] {
    auto environment = Resolve<IApiEnvironmentService>();
    auto shellState = Resolve<IShellStateService>();
    return std::make_shared<ServerApiClientProvider>(std::move(environment), std::move(shellState));
  });
  locator.RegisterLazy<ICurrentContextService>(
      [] { return std::make_shared<CurrentContextService>(Resolve<IShellStateService>()); });
  locator.RegisterLazy<ILegacyNotificationSettings>(
      [] { return std::make_shared<PersistedFlagSettings>(); });
  timer.AddMark("Registrations");

  timer.AddMark("Warm-up");
  timer.Stop();
  Log()->Info("Services registered: " + timer.ResultText());
}

}  // namespace velkaro
