/*
 * Reports the fields a test fills in, and sends the sign-in, sign-out and workspace operations
 * through Record, which notes the text and then asks Answer. These operations do not change the
 * fields or raise the events themselves.
 */
#include "tests/support/FakeShellState.h"

#include <utility>

#include "platform/core/Text.h"

namespace velkaro::testing {

using platform::async::Task;

namespace {

std::string Flag(bool value) { return value ? "true" : "false"; }

}  // namespace

std::vector<std::string> FakeShellState::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

Task<bool> FakeShellState::Ready() const { return Task<bool>::FromResult(true); }

// Needs both texts. It reads the fields directly, so it still answers while PasswordFailure makes
// Password() throw.
bool FakeShellState::HasCredentials() const {
  return !platform::core::IsEmpty(StoredUserName) && !platform::core::IsEmpty(StoredPassword);
}

std::optional<WorkspaceInfo> FakeShellState::Workspace() const {
  // Counted first, so a read that throws counts too.
  ++workspaceReads_;
  if (WorkspaceFailure) std::rethrow_exception(WorkspaceFailure);
  return OpenWorkspace;
}

std::optional<std::string> FakeShellState::Password() const {
  if (PasswordFailure) std::rethrow_exception(PasswordFailure);
  return StoredPassword;
}

// The password is ignored and stays out of the recorded text.
Task<> FakeShellState::SignInAsync(std::optional<std::string> userName,
                                   std::optional<std::string>) {
  return Record("SignIn(" + userName.value_or("<none>") + ")");
}

Task<> FakeShellState::SignOutAsync(bool skipHandlers) {
  return Record("SignOut(" + Flag(skipHandlers) + ")");
}

Task<> FakeShellState::EndWorkspaceAsync(bool skipHandlers) {
  return Record("EndWorkspace(" + Flag(skipHandlers) + ")");
}

Task<> FakeShellState::StartWorkspaceAsync(WorkspaceInfo workspace) {
  return Record("StartWorkspace(" + workspace.RefreshText.value_or("<none>") + ")");
}

Task<> FakeShellState::ClearTokenAsync() { return Task<>::Completed(); }

Task<std::string> FakeShellState::GetAccessTokenAsync() {
  return Task<std::string>::FromResult(std::string("test-token"));
}

Task<> FakeShellState::InitializeAsync() { return Task<>::Completed(); }

Task<> FakeShellState::Record(std::string call) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
  }
  // Called outside the lock, so Answer may read Calls() or start another operation.
  return Answer ? Answer(call) : Task<>::Completed();
}

}  // namespace velkaro::testing
