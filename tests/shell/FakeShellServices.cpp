#include "FakeShellServices.h"

namespace velkaro::testing {

using platform::async::Task;

Task<> HeldShellState::SignInAsync(std::optional<std::string>, std::optional<std::string>) {
  co_return;
}
Task<> HeldShellState::SignOutAsync(bool) { co_return; }
Task<> HeldShellState::EndWorkspaceAsync(bool) { co_return; }
Task<> HeldShellState::StartWorkspaceAsync(WorkspaceInfo) { co_return; }
Task<> HeldShellState::ClearTokenAsync() { co_return; }
Task<std::string> HeldShellState::GetAccessTokenAsync() { co_return std::string(); }
Task<> HeldShellState::InitializeAsync() { co_return; }

Task<> HeldCurrentContext::SetContextAsync(RightsSet) { co_return; }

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
