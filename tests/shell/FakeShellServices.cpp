#include "FakeShellServices.h"

namespace velkaro::testing {

using platform::async::Task;

Task<> FakeShellState::SignInAsync(std::optional<std::string>, std::optional<std::string>) {
  co_return;
}
Task<> FakeShellState::SignOutAsync(bool) { co_return; }
Task<> FakeShellState::EndWorkspaceAsync(bool) { co_return; }
Task<> FakeShellState::StartWorkspaceAsync(WorkspaceInfo) { co_return; }
Task<> FakeShellState::ClearTokenAsync() { co_return; }
Task<std::string> FakeShellState::GetAccessTokenAsync() { co_return std::string(); }
Task<> FakeShellState::InitializeAsync() { co_return; }

Task<> FakeCurrentContext::SetContextAsync(RightsSet) { co_return; }

void RecordingTelemetry::TrackEvent(std::string name,
                                    platform::telemetry::TelemetryProperties properties) {
  std::lock_guard lock(mutex_);
  events_.push_back(Sent{std::move(name), std::move(properties)});
}

std::vector<RecordingTelemetry::Sent> RecordingTelemetry::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

}  // namespace velkaro::testing
