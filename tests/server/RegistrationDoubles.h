#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "server/INotificationOptions.h"
#include "server/IRegistrationSink.h"
#include "server/IServerApiClientProvider.h"
#include "util/TelemetryService.h"

namespace velkaro::test {

// Keeps every mode it is told, in order, and lets a test wait for them.
class RecordingSink final : public IRegistrationSink {
 public:
  void Notify(RegistrationMode reached) override;
  std::vector<RegistrationMode> Modes() const;
  // Whether count modes came within 30 seconds.
  bool WaitFor(std::size_t count) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<RegistrationMode> modes_;
};

// Keeps the names of the events sent, in order.
class RecordingTelemetry final : public TelemetryService {
 public:
  void TrackEvent(std::string name, platform::telemetry::TelemetryProperties properties) override;
  std::vector<std::string> Events() const;
  int Count(std::string_view name) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

// Options a test sets; by default the platform keeps none.
class FixedNotificationOptions final : public INotificationOptions {
 public:
  bool HasOptions() const override { return Has; }
  std::optional<bool> NotificationsEnabled() const override { return Enabled; }
  std::optional<bool> GetOption(std::string_view key) const override;

  bool Has = false;
  std::optional<bool> Enabled;
  std::map<std::string, bool, std::less<>> Options;
};

// The real client provider, which can hold back one request for a client until released.
class GatedClientProvider final : public IServerApiClientProvider {
 public:
  explicit GatedClientProvider(std::shared_ptr<IServerApiClientProvider> inner)
      : inner_(std::move(inner)) {}

  platform::async::Task<std::shared_ptr<IServerApi>> GetClientAsync() override;
  // The next request waits for Release; the task completes once it has come.
  platform::async::Task<> HoldNext();
  void Release();

 private:
  static platform::async::Task<std::shared_ptr<IServerApi>> After(
      platform::async::Task<> gate, std::shared_ptr<IServerApiClientProvider> inner);

  std::shared_ptr<IServerApiClientProvider> inner_;
  std::mutex mutex_;
  std::optional<platform::async::TaskCompletionSource<>> arrived_;
  platform::async::TaskCompletionSource<> gate_;
};

}  // namespace velkaro::test
