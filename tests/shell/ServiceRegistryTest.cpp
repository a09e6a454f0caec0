/*
 * Checks what the registry puts in the locator: that it registers once, keeps what the host
 * registered before it, makes each service a single time, and starts the benchmark's warm-up once.
 * The fixture plays a host without an app delegate and passes a callback that registers the
 * notification options the delegate would bring. Tests then call RegisterServices and resolve the
 * interfaces as the app does. Registration starts work on pool threads, so tear-down waits for the
 * pool before it empties the locator.
 */
#include "shell/ServiceRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "pages/AppPages.h"
#include "pages/LoginPage.h"
#include "platform/async/Task.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/UnobservedTaskError.h"
#include "platform/async/Wait.h"
#include "platform/core/Error.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/json/Configuration.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/Locator.h"
#include "server/AsyncOperationsService.h"
#include "server/BackgroundBenchmarkService.h"
#include "server/BackgroundSyncService.h"
#include "server/IAuxApiClientProvider.h"
#include "server/IBackgroundWorkService.h"
#include "server/IBenchmarkGate.h"
#include "server/ICurrentContextService.h"
#include "server/ILegacyNotificationSettings.h"
#include "server/IRegistrationSink.h"
#include "server/IServerApiClientProvider.h"
#include "server/IShellStateService.h"
#include "server/SyncCoordinator.h"
#include "settings/IApiEnvironmentService.h"
#include "settings/IKeyValueStore.h"
#include "settings/SharedAsyncService.h"
#include "settings/SharedDefaultsStore.h"
#include "shell/AppConfiguration.h"
#include "shell/PlatformSettingsService.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "util/IAppPages.h"
#include "util/TelemetryService.h"
#include "viewmodels/TelemetryReporter.h"

namespace velkaro {
namespace {

using platform::locator::Locator;

class ServiceRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ios::DeviceFolders::SetRoot(device.Path());
    Locator::Current().Reset();
    // As a host without the app delegate would, which registers the platform's options.
    ServiceRegistry::Reset([] {
      Locator::Current().RegisterConstant<INotificationOptions>(
          std::make_shared<PlatformSettingsService>());
    });
  }
  void TearDown() override {
    // The warm-up resolves from the locator of its moment: let it end in this test.
    static_cast<void>(
        platform::async::ThreadPool::WaitUntilAllIdle(platform::core::TimeSpan::FromSeconds(10)));
    // Drops the callback of this test along with the registry, so that neither carries over to the
    // next test.
    ServiceRegistry::Reset();
    Locator::Current().Reset();
    platform::ios::DeviceFolders::SetRoot(std::nullopt);
  }

  platform::ios::tests::TempFolder device;
};

TEST_F(ServiceRegistryTest, RegistersOnceAndKeepsAStoreRegisteredBeforeIt) {
  auto store = std::make_shared<SharedDefaultsStore>();
  // Registered before the registry runs, as a host may do; the registry has to find it and leave
  // its own store out.
  Locator::Current().RegisterConstant<IKeyValueStore>(store);
  ServiceRegistry::Instance().RegisterServices();
  EXPECT_EQ(Locator::Current().GetService<IKeyValueStore>(), store);

  // A second call registers nothing: what replaced a registration stays.
  Locator::Current().RegisterConstant<IKeyValueStore>(nullptr);
  ServiceRegistry::Instance().RegisterServices();
  EXPECT_EQ(Locator::Current().GetService<IKeyValueStore>(), nullptr);
}

TEST_F(ServiceRegistryTest, WithoutAStoreRegisteredTheOlderStoreIsTheOne) {
  ServiceRegistry::Instance().RegisterServices();
  const auto store = Locator::Current().GetService<IKeyValueStore>();
  // The concrete type tells which store the registry chose by itself.
  EXPECT_NE(std::dynamic_pointer_cast<SharedAsyncService>(store), nullptr);
  // Asking again must give the same object, since two stores could hold different states.
  EXPECT_EQ(Locator::Current().GetService<IKeyValueStore>(), store);
}

TEST_F(ServiceRegistryTest, MakesEachServiceOnceWithItsDependencies) {
  Locator::Current().RegisterConstant<IKeyValueStore>(std::make_shared<SharedDefaultsStore>());
  ServiceRegistry::Instance().RegisterServices();
  const auto environment = Locator::Current().GetService<IApiEnvironmentService>();
  ASSERT_NE(environment, nullptr);
  // The same pointer twice shows that the service is made once and then shared.
  EXPECT_EQ(Locator::Current().GetService<IApiEnvironmentService>(), environment);
  EXPECT_NE(Locator::Current().GetService<IAuxApiClientProvider>(), nullptr);
  EXPECT_NE(Locator::Current().GetService<ILegacyNotificationSettings>(), nullptr);
  // The context and the client provider resolve the sign-in state first; it is made once.
  ASSERT_NE(Locator::Current().GetService<ICurrentContextService>(), nullptr);
  ASSERT_NE(Locator::Current().GetService<IServerApiClientProvider>(), nullptr);
  const auto shell = Locator::Current().GetService<IShellStateService>();
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(Locator::Current().GetService<IShellStateService>(), shell);
  // Waits until the sign-in state has finished its restore, so the test covers a service that
  // becomes ready and not just one that can be made.
  EXPECT_TRUE(platform::async::WaitFor(shell->Ready(), platform::core::TimeSpan::FromSeconds(5)));
}

// Asked before every benchmark run; says to skip it.
class CountingGate final : public IBenchmarkGate {
 public:
  bool SkipBenchmark() const override {
    ++Asked;
    return true;
  }
  // Atomic because the warm-up asks on a pool thread while the test reads the count, and mutable
  // because the question is a const method.
  mutable std::atomic<int> Asked{0};
};

template <class... T>
std::vector<std::string> Unregistered() {
  // Collects the missing types instead of stopping at the first, so a failure names them together.
  // The names come from typeid and may be mangled, which does no harm where an empty list is
  // expected.
  std::vector<std::string> missing;
  ((Locator::Current().GetService<T>() ? void() : void(missing.emplace_back(typeid(T).name()))),
   ...);
  return missing;
}

TEST_F(ServiceRegistryTest, RegistersEveryServiceTheAppResolvesAndWarmsTheBenchmarkUpOnce) {
  const auto gate = std::make_shared<CountingGate>();
  // Replaces the fixture's callback, so the notification options have to be registered here again
  // next to the gate.
  ServiceRegistry::Reset([gate] {
    Locator::Current().RegisterConstant<INotificationOptions>(
        std::make_shared<PlatformSettingsService>());
    Locator::Current().RegisterConstant<IBenchmarkGate>(gate);
  });
  ServiceRegistry::Instance().RegisterServices();
  // The second call is part of the test: it must not start a second warm-up.
  ServiceRegistry::Instance().RegisterServices();
  // The extra parentheses keep the commas between the template arguments from splitting the
  // macro's arguments.
  EXPECT_EQ(
      (Unregistered<platform::json::Configuration, IKeyValueStore, IBackgroundWorkService,
                    BackgroundBenchmarkService, IApiEnvironmentService, IAuxApiClientProvider,
                    IShellStateService, TelemetryService, IServerApiClientProvider,
                    ICurrentContextService, SyncCoordinator, ILegacyNotificationSettings,
                    IRegistrationSink, AsyncOperationsService, BackgroundSyncService, IAppPages>()),
      std::vector<std::string>{});
  // The interfaces the view models resolve lead to the registered objects themselves.
  EXPECT_EQ(Locator::Current().GetService<ISyncCoordinator>(),
            Locator::Current().GetService<SyncCoordinator>());
  EXPECT_EQ(Locator::Current().GetService<IBackgroundSyncService>(),
            Locator::Current().GetService<BackgroundSyncService>());
  // The telemetry service must be the reporter itself, seen through its base type.
  EXPECT_NE(std::dynamic_pointer_cast<TelemetryReporter>(
                Locator::Current().GetService<TelemetryService>()),
            nullptr);
  // The warm-up runs in the background, so its first question is awaited for up to five seconds.
  // The loop ends early once the gate has been asked.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (gate->Asked == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Leaves a second warm-up time to ask as well. Without this pause the count could be read as 1
  // before a second question arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(gate->Asked, 1);
}

TEST_F(ServiceRegistryTest, TheRegistrationSinkIsTheGateThatNeverSkipsTheBenchmark) {
  ServiceRegistry::Instance().RegisterServices();
  const auto sink = Locator::Current().GetService<IRegistrationSink>();
  const auto gate = Locator::Current().GetService<IBenchmarkGate>();
  ASSERT_NE(gate, nullptr);
  // The two interfaces are different bases of one object, so their pointers may hold different
  // addresses. A dynamic_cast to void gives the address of the complete object, which can be
  // compared.
  EXPECT_EQ(dynamic_cast<const void*>(sink.get()), dynamic_cast<const void*>(gate.get()));
  EXPECT_FALSE(gate->SkipBenchmark());
  // Nothing is checked afterwards: the call just has to return without an error.
  sink->Notify(RegistrationMode::Registered);
}

TEST_F(ServiceRegistryTest, ThePagesAreTheAppsOwn) {
  ServiceRegistry::Instance().RegisterServices();
  const auto pages = Locator::Current().GetService<IAppPages>();
  // Stops the test if the cast gives null, since the pages are used on the next lines.
  ASSERT_NE(std::dynamic_pointer_cast<AppPages>(pages), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<LoginPage>(pages->CreateSignInPage()), nullptr);
  EXPECT_EQ(pages->RootDetailNavigation(), nullptr) << "no root page is the main page";
}

TEST_F(ServiceRegistryTest, TheConfigurationIsTheShippedFileWithItsAnalyticsSecret) {
  ServiceRegistry::Instance().RegisterServices();
  const auto configuration = Locator::Current().GetService<platform::json::Configuration>();
  ASSERT_NE(configuration, nullptr);
  EXPECT_TRUE(configuration->Exists(AppConfiguration::AnalyticsSection));
  EXPECT_FALSE(AppConfiguration::AnalyticsSecret(*configuration).empty());
  // A configuration without the section gives an empty text, not an error.
  EXPECT_EQ(AppConfiguration::AnalyticsSecret(platform::json::Configuration()), "");
}

TEST_F(ServiceRegistryTest, LogsAWarningForEveryTaskFailureNobodyObserved) {
  // The sink is in place before the registry runs, so it also catches what is logged during the
  // registration.
  auto sink = std::make_shared<platform::locator::CapturingSink>();
  platform::locator::LogManager::Instance()->SetSink(sink);
  ServiceRegistry::Instance().RegisterServices();
  // The returned task is not kept, so it ends with this statement and its failure goes unobserved.
  // That is the case the registry has to log.
  [] {
    return platform::async::Task<>::FromError(
        std::make_exception_ptr(platform::core::InvalidOperationError("lost")));
  }();
  // Has the unobserved failures reported now, so that the warning is in the sink before the sink
  // is taken off.
  platform::async::FlushUnobserved();
  platform::locator::LogManager::Instance()->SetSink(nullptr);
  bool warned = false;
  for (const auto& record : sink->Records()) {
    // One matching record is enough, and others may stand around it. Logger, level, text and error
    // message must agree in the same record.
    warned = warned || (record.LoggerName == "ServiceRegistry" &&
                        record.Level == platform::locator::LogLevel::Warn &&
                        record.Text == "A task failed and nobody observed its failure." &&
                        record.ErrorMessage == "lost");
  }
  EXPECT_TRUE(warned) << "the warning names the failure itself, not its wrapping";
}

}  // namespace
}  // namespace velkaro
