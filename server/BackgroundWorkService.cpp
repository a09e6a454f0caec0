#include "server/BackgroundWorkService.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/Detach.h"
#include "platform/async/WhenAll.h"
#include "platform/cache/CacheStore.h"
#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/locator/Locator.h"
#include "server/database/LastSyncEntry.h"
#include "settings/AppObjectCache.h"

namespace velkaro {

using platform::async::Task;
using platform::core::DateTime;

namespace {

std::shared_ptr<platform::locator::Logger> BackgroundWorkLog() {
  return platform::locator::Locator::Current().GetLogger<BackgroundWorkService>();
}

// None before the first finished synchronisation, and after the tables were made again.
Task<std::optional<DateTime>> ReadLastSync() {
  try {
    co_return co_await AppObjectCache::UserAccount()
        .Get<DateTime>(std::string(LastSyncEntry::Key))
        .ResumeOffMain();
  } catch (const platform::core::KeyNotFoundError&) {
    co_return std::nullopt;
  }
}

}  // namespace

const platform::core::TimeSpan BackgroundWorkService::StalenessWindow =
    platform::core::TimeSpan::FromSeconds(1800);

BackgroundWorkService::BackgroundWorkService() { SubscribeConnectivity(); }

void BackgroundWorkService::SubscribeConnectivity() {
  connectivityChanged_ = platform::ios::Connectivity::Current().ConnectivityChanged().Subscribe(
      [](const platform::ios::ConnectivityChangedArgs& args) {
        static_cast<void>(OnConnectivityChanged(args));
      });
}

Task<> BackgroundWorkService::RunAsync() {
  const DeferralEventArgs args;
  // A handler that throws counts as failed work, in its place among the tasks; the handlers
  // after it still start theirs.
  workRequested_.RaiseEach(args, [&args](std::exception_ptr error) {
    args.AddTask(Task<>::FromError(std::move(error)));
  });
  // Nothing below touches the service, which may be gone once the handlers' work ends.
  const std::vector<Task<>> tasks = args.Tasks();
  if (tasks.empty()) co_return;
  std::exception_ptr failure;
  try {
    co_await platform::async::WhenAll(tasks).ResumeOffMain();
  } catch (const platform::core::AggregateError& error) {
    failure = error.FirstInner();
  }
  if (failure) std::rethrow_exception(failure);
}

Task<> BackgroundWorkService::OnConnectivityChanged(
    const platform::ios::ConnectivityChangedArgs& args) {
  Task<> reaction = ReactToConnectivity(args.IsConnected);
  platform::async::Detach(reaction, "BackgroundWorkService");
  return reaction;
}

Task<> BackgroundWorkService::ReactToConnectivity(bool isConnected) {
  BackgroundWorkLog()->Info(fmt::format("Connectivity changed; connected: {}", isConnected));
  if (!isConnected) co_return;
  const std::optional<DateTime> lastSync = co_await ReadLastSync().ResumeOffMain();
  // The entry holds the server's UTC date, so it is compared with UTC now.
  const DateTime staleBefore = DateTime::UtcNow() - StalenessWindow;
  if (!lastSync || lastSync->Ticks() >= staleBefore.Ticks()) co_return;
  BackgroundWorkLog()->Info("Connected again after a long pause; running the background work");
  const auto service = platform::locator::Locator::Current().GetService<IBackgroundWorkService>();
  if (!service)
    throw platform::core::InvalidOperationError("No background work service is registered.");
  co_await service->RunAsync().ResumeOffMain();
  BackgroundWorkLog()->Info("The background work after the regained connection has ended");
}

}  // namespace velkaro
