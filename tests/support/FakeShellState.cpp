#include "tests/support/FakeShellState.h"

#include <utility>

namespace velkaro::testing {

using platform::async::Task;

FakeShellState::FakeShellState(std::optional<std::string> userName)
    : userName_(std::move(userName)) {}

Task<bool> FakeShellState::Ready() const { return Task<bool>::FromResult(true); }
Task<> FakeShellState::SignInAsync(std::optional<std::string>, std::optional<std::string>) {
  return Task<>::Completed();
}
Task<> FakeShellState::SignOutAsync(bool) { return Task<>::Completed(); }
Task<> FakeShellState::EndWorkspaceAsync(bool) { return Task<>::Completed(); }
Task<> FakeShellState::StartWorkspaceAsync(WorkspaceInfo) { return Task<>::Completed(); }
Task<> FakeShellState::ClearTokenAsync() { return Task<>::Completed(); }
Task<std::string> FakeShellState::GetAccessTokenAsync() {
  return Task<std::string>::FromResult(std::string("token"));
}
Task<> FakeShellState::InitializeAsync() { return Task<>::Completed(); }

}  // namespace velkaro::testing
