/*
 * Implements the fakes' operations: sign-out and workspace end record the call, clear flags and
 * raise an event, while the other tasks complete at once without effect. Recorded calls and
 * telemetry events are kept under a mutex and handed out as copies, so a test can read them while
 * the app still adds more.
 */
#include "FakeShellServices.h"

#include <fmt/format.h>

#include <utility>

namespace velkaro::testing {

using platform::async::Task;

Task<> HeldShellState::SignInAsync(std::optional<std::string>, std::optional<std::string>) {
  co_return;
}
std::vector<std::string> HeldShellState::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void HeldShellState::Record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

Task<> HeldShellState::SignOutAsync(bool skipHandlers) {
  // Record releases the lock before the event is raised, so a handler may call Calls(). The flags
  // are cleared first, so handlers already see the signed-out state.
  Record(fmt::format("SignOut({})", skipHandlers));
  Credentials = false;
  OpenWorkspace = false;
  signedOut_.Raise(platform::core::EventArgs{});
  co_return;
}

Task<> HeldShellState::EndWorkspaceAsync(bool skipHandlers) {
  Record(fmt::format("EndWorkspace({})", skipHandlers));
  // Credentials stays as it was: ending a workspace doesn't sign the user out.
  OpenWorkspace = false;
  workspaceEnded_.Raise(platform::core::EventArgs{});
  co_return;
}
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

std::vector<RecordingTelemetry::Sent> RecordingTelemetry::Events(std::string_view name) const {
  std::vector<Sent> named;
  // Events() returns a copy, so moving matches out of it leaves the stored events intact for later
  // calls.
  for (Sent& event : Events()) {
    if (event.Name == name) named.push_back(std::move(event));
  }
  return named;
}

}  // namespace velkaro::testing
