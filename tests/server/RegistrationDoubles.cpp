/*
 * Test doubles around the registration service. Modes and event names are recorded under a mutex,
 * so a test can read them while other threads report. The client provider passes requests on until
 * HoldNext is called, then holds one back until Release.
 */
#include "tests/server/RegistrationDoubles.h"

#include <algorithm>
#include <chrono>

namespace velkaro::test {

using platform::async::Task;
using platform::async::TaskCompletionSource;

void RecordingSink::Notify(RegistrationMode reached) {
  {
    std::lock_guard lock(mutex_);
    modes_.push_back(reached);
  }
  changed_.notify_all();
}

std::vector<RegistrationMode> RecordingSink::Modes() const {
  std::lock_guard lock(mutex_);
  return modes_;
}

bool RecordingSink::WaitFor(std::size_t count) const {
  std::unique_lock lock(mutex_);
  // The predicate looks at the count kept so far, so modes that came before the call are counted
  // as well.
  return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return modes_.size() >= count; });
}

void RecordingTelemetry::TrackEvent(std::string name, platform::telemetry::TelemetryProperties) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(name));
}

std::vector<std::string> RecordingTelemetry::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

int RecordingTelemetry::Count(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count(events_.begin(), events_.end(), name));
}

std::optional<bool> FixedNotificationOptions::GetOption(std::string_view key) const {
  const auto found = Options.find(key);
  if (found == Options.end()) return std::nullopt;
  return found->second;
}

Task<std::shared_ptr<IServerApi>> GatedClientProvider::GetClientAsync() {
  std::lock_guard lock(mutex_);
  if (!arrived_) return inner_->GetClientAsync();
  arrived_->TrySetResult();
  // Cleared so that only this request is held and later ones pass straight through.
  arrived_.reset();
  return After(gate_.GetTask(), inner_);
}

Task<> GatedClientProvider::HoldNext() {
  std::lock_guard lock(mutex_);
  arrived_.emplace();
  return arrived_->GetTask();
}

void GatedClientProvider::Release() { gate_.TrySetResult(); }

// Static with arguments by value, so the coroutine keeps the gate and the inner provider itself
// while it is suspended.
Task<std::shared_ptr<IServerApi>> GatedClientProvider::After(
    Task<> gate, std::shared_ptr<IServerApiClientProvider> inner) {
  co_await gate.ResumeOffMain();
  co_return co_await inner->GetClientAsync().ResumeOffMain();
}

}  // namespace velkaro::test
