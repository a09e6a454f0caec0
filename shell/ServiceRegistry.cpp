/*
 * Fills the service locator, then makes the services that must exist from launch. Instance
 * constructs the registry, whose constructor calls RegisterServices: hooks first, then lazy
 * factories, a test's replacements, the eager resolves and last the warm-up on the thread pool.
 * Since a factory runs only on resolve, it may name a service registered further down, but a
 * required service can be resolved only once its whole chain is registered. The replacement
 * function and the pointer to the finished registry live in function-local statics, which lets
 * Reset work without making the registry.
 */
#include "shell/ServiceRegistry.h"

#include <memory>

#include "pages/AppPages.h"
#include "platform/async/Task.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/UnobservedTaskError.h"
#include "platform/core/StepTimer.h"
#include "platform/json/Configuration.h"
#include "platform/json/JsonSerializer.h"
#include "platform/locator/Locator.h"
#include "server/AsyncOperationsService.h"
#include "server/AuxApiClientProvider.h"
#include "server/BackgroundBenchmarkService.h"
#include "server/BackgroundSyncService.h"
#include "server/BackgroundWorkService.h"
#include "server/CurrentContextService.h"
#include "server/PersistedFlagSettings.h"
#include "server/ServerApiClientProvider.h"
#include "server/ShellStateService.h"
#include "server/SyncCoordinator.h"
#include "settings/ApiEnvironmentService.h"
#include "settings/SharedAsyncService.h"
#include "shell/AppConfiguration.h"
#include "shell/NullFlagAdapter.h"
#include "util/CurrentContextPageFactory.h"
#include "util/JsonConverterSettings.h"
#include "viewmodels/TelemetryReporter.h"

namespace velkaro {

namespace {

using platform::locator::Locator;

std::shared_ptr<platform::locator::Logger> RegistryLog() {
  return Locator::Current().GetLogger<ServiceRegistry>();
}

template <class T>
std::shared_ptr<T> Resolve() {
  return Locator::Current().GetRequiredService<T>();
}

// Makes the benchmark and its hooks before the first background work; its failure ends as a
// task failure nobody observed.
platform::async::Task<> WarmUp() {
  // The benchmark usually exists by now: resolving AsyncOperationsService resolves
  // TelemetryService, whose factory resolves the benchmark. Only when a test replaces a link of
  // that chain can it be made here, on the pool thread.
  co_await Resolve<BackgroundBenchmarkService>()->RunAsync().ResumeOffMain();
}

// What a test registers in place of the registry's services.
std::function<void()>& ReplaceServices() {
  static std::function<void()> replace;
  return replace;
}

// The registry once its constructor has finished; tests reset it through this.
ServiceRegistry*& Made() {
  static ServiceRegistry* made = nullptr;
  return made;
}

std::shared_ptr<AuxApiClientProvider> MakeAuxApiClientProvider() {
  return std::make_shared<AuxApiClientProvider>(Resolve<IApiEnvironmentService>());
}

}  // namespace

ServiceRegistry& ServiceRegistry::Instance() {
  // If the constructor throws, the static counts as not initialised, and the next Instance call
  // constructs the registry again with registered_ false.
  static ServiceRegistry instance;
  return instance;
}

ServiceRegistry::ServiceRegistry() {
  RegisterServices();
  // Set last, so that a constructor that throws leaves the pointer null and Reset never reaches a
  // registry that was not finished.
  Made() = this;
}

void ServiceRegistry::Reset(std::function<void()> replaceServices) {
  ReplaceServices() = std::move(replaceServices);
  // The page factory keeps the page maker it resolved from the services of before.
  CurrentContextPageFactory::Reset();
  // Null before the first Instance; the replacement stored above then waits for the constructor's
  // own RegisterServices.
  if (ServiceRegistry* registry = Made()) {
    registry->registered_ = false;
    // Ends the old subscription, since the next RegisterServices subscribes anew and one failure
    // should be logged once.
    registry->unobserved_.Disconnect();
  }
}

void ServiceRegistry::RegisterServices() {
  if (registered_) return;
  // Set before the work, so if a later step throws in an already constructed registry, further
  // calls do nothing until Reset clears the flag.
  registered_ = true;
  platform::core::StepTimer timer = platform::core::StepTimer::StartNew();
  unobserved_ = platform::async::UnobservedTaskError().Subscribe(
      [](const platform::async::UnobservedTaskErrorArgs& args) {
        // The aggregate only wraps the failure; its inner error says what failed.
        const std::exception_ptr inner = args.Error.Flatten().FirstInner();
        if (inner) {
          RegistryLog()->Warn(inner, "A task failed and nobody observed its failure.");
        } else {
          // An aggregate without an inner error is logged as it is, so the failure still leaves a
          // trace.
          RegistryLog()->Warn(args.Error, "A task failed and nobody observed its failure.");
        }
      });
  // Every record and reply of the server reads and writes with the app's converters.
  platform::json::JsonSerializer::SetDefault(JsonConverterSettings());
  timer.AddMark("Hooks");

  Locator& locator = Locator::Current();
  locator.RegisterLazy<platform::json::Configuration>([] { return AppConfiguration::Load(); });
  // A store that is already in the locator is kept, unlike the other services here, which are
  // registered without asking. A test can therefore put its own store in place before the first
  // call.
  if (!locator.GetService<IKeyValueStore>()) {
    locator.RegisterLazy<IKeyValueStore>([] { return std::make_shared<SharedAsyncService>(); });
  }
  locator.RegisterLazy<IBackgroundWorkService>(
      [] { return std::make_shared<BackgroundWorkService>(); });
  locator.RegisterLazy<BackgroundBenchmarkService>([] {
    // C++ leaves the order of argument evaluation open. Resolving the store in its own statement
    // makes sure it comes before the background work service; the factories below with several
    // dependencies fix their order the same way.
    auto store = Resolve<IKeyValueStore>();
    return std::make_shared<BackgroundBenchmarkService>(std::move(store),
                                                        Resolve<IBackgroundWorkService>());
  });
  locator.RegisterLazy<IApiEnvironmentService>(
      [] { return std::make_shared<ApiEnvironmentService>(Resolve<IKeyValueStore>()); });
  locator.RegisterLazy<IAuxApiClientProvider>(&MakeAuxApiClientProvider);
  locator.RegisterLazy<IShellStateService>(
      [] { return std::make_shared<ShellStateService>(Resolve<IAuxApiClientProvider>()); });
  locator.RegisterLazy<TelemetryService>([] {
    auto shellState = Resolve<IShellStateService>();
    auto benchmark = Resolve<BackgroundBenchmarkService>();
    return std::make_shared<TelemetryReporter>(std::move(shellState), std::move(benchmark),
                                               *Resolve<platform::json::Configuration>());
  });
  // The same factory again; the later registration is the one that stays.
  locator.RegisterLazy<IAuxApiClientProvider>(&MakeAuxApiClientProvider);
  locator.RegisterLazy<IServerApiClientProvider>([] {
    auto environment = Resolve<IApiEnvironmentService>();
    auto shellState = Resolve<IShellStateService>();
    return std::make_shared<ServerApiClientProvider>(std::move(environment), std::move(shellState));
  });
  locator.RegisterLazy<ICurrentContextService>(
      [] { return std::make_shared<CurrentContextService>(Resolve<IShellStateService>()); });
  locator.RegisterLazy<SyncCoordinator>([] {
    auto contextService = Resolve<ICurrentContextService>();
    return std::make_shared<SyncCoordinator>(std::move(contextService),
                                             Resolve<IShellStateService>());
  });
  // The view models find the coordinator by its interface: the same object.
  locator.RegisterLazy<ISyncCoordinator>([] { return Resolve<SyncCoordinator>(); });
  locator.RegisterLazy<ILegacyNotificationSettings>(
      [] { return std::make_shared<PersistedFlagSettings>(); });
  // One object behind both seams.
  const auto flags = std::make_shared<NullFlagAdapter>();
  // Registered as a constant: the adapter exists from here on, and both interfaces share its one
  // flag service.
  locator.RegisterConstant<IRegistrationSink>(flags);
  locator.RegisterConstant<IBenchmarkGate>(flags);
  locator.RegisterLazy<AsyncOperationsService>([] {
    auto legacySettings = Resolve<ILegacyNotificationSettings>();
    auto shellState = Resolve<IShellStateService>();
    auto contextService = Resolve<ICurrentContextService>();
    auto backgroundWork = Resolve<IBackgroundWorkService>();
    auto clientProvider = Resolve<IServerApiClientProvider>();
    auto registrationSink = Resolve<IRegistrationSink>();
    auto store = Resolve<IKeyValueStore>();
    // This function registers no INotificationOptions. It must be in the locator already, or come
    // from the replacement function, when the eager resolve below reaches this factory.
    auto options = Resolve<INotificationOptions>();
    auto telemetry = Resolve<TelemetryService>();
    return std::make_shared<AsyncOperationsService>(
        std::move(legacySettings), std::move(shellState), std::move(contextService),
        std::move(backgroundWork), std::move(clientProvider), std::move(registrationSink),
        std::move(store), std::move(options), std::move(telemetry));
  });
  locator.RegisterLazy<BackgroundSyncService>([] {
    auto backgroundWork = Resolve<IBackgroundWorkService>();
    return std::make_shared<BackgroundSyncService>(std::move(backgroundWork),
                                                   Resolve<IShellStateService>());
  });
  locator.RegisterLazy<IBackgroundSyncService>([] { return Resolve<BackgroundSyncService>(); });
  // The seam through which the layers below the pages open pages.
  locator.RegisterLazy<IAppPages>([] { return std::make_shared<AppPages>(); });
  timer.AddMark("Registrations");

  // Runs after the registrations because the later registration of a type is the one that stays,
  // and before the resolves because a service made earlier would already hold the real
  // dependencies. The function stays stored until the next Reset, whose default argument clears
  // it.
  if (ReplaceServices()) ReplaceServices()();
  // Made now, so the hooks their constructors add are in place from launch on.
  static_cast<void>(Resolve<SyncCoordinator>());
  static_cast<void>(Resolve<BackgroundSyncService>());
  static_cast<void>(Resolve<AsyncOperationsService>());
  // Started last, so the pool thread resolves from a locator whose registrations are complete.
  platform::async::RunOnThreadPool(&WarmUp);
  // This mark covers the replacements, the eager resolves and the start of the warm-up, not the
  // benchmark run itself, which nothing here waits for.
  timer.AddMark("Warm-up");
  timer.Stop();
  RegistryLog()->Info("Services registered: " + timer.ResultText());
}

}  // namespace velkaro
