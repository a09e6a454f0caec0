/*
 * Gives the code under test a shell state whose data and events are in the test's hands. The test
 * fills the public fields, may put its own task behind an operation through Answer, and afterwards
 * reads the recorded calls.
 */
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Event.h"
#include "platform/core/EventArgs.h"
#include "server/DeferralEventArgs.h"
#include "server/IShellStateService.h"
#include "server/records/WorkspaceInfo.h"

namespace velkaro::testing {

// A shell state with the credentials and workspace it is given. Every operation is recorded
// as text ("SignOut(false)", "StartWorkspace(<RefreshText>)", "SignIn(<user>)") and answered by
// Answer, which completes at once unless a test replaces it.
class FakeShellState final : public IShellStateService {
 public:
  // Both are unset at first, so HasCredentials is false until each has a text.
  std::optional<std::string> StoredUserName;
  std::optional<std::string> StoredPassword;
  // Thrown by Password() when set.
  std::exception_ptr PasswordFailure;
  // Thrown by Workspace() when set.
  std::exception_ptr WorkspaceFailure;
  // Read by HasWorkspace and Workspace. Starting or ending a workspace leaves it as it is, so a
  // test that needs the change makes it here, for instance from within Answer.
  std::optional<WorkspaceInfo> OpenWorkspace;
  // Gets the recorded text, such as "SignOut(true)", and its task becomes the operation's own, so
  // an unfinished task keeps the operation running.
  std::function<platform::async::Task<>(const std::string& call)> Answer;

  std::vector<std::string> Calls() const;
  // Counts calls of Workspace(); HasWorkspace() does not add to it.
  int WorkspaceReads() const { return workspaceReads_; }

  platform::async::Task<bool> Ready() const override;
  bool HasCredentials() const override;
  bool HasWorkspace() const override { return OpenWorkspace.has_value(); }
  std::optional<WorkspaceInfo> Workspace() const override;
  std::optional<std::string> UserName() const override { return StoredUserName; }
  std::optional<std::string> Password() const override;

  // Three of these events share deferrable_ and the other six share plain_. A handler added to
  // SignedIn is therefore also reached when the test raises SignedOut.
  platform::core::Event<DeferralEventArgs>& SigningOut() override { return deferrable_; }
  platform::core::Event<platform::core::EventArgs>& SignOutFailed() override { return plain_; }
  platform::core::Event<platform::core::EventArgs>& SignedOut() override { return plain_; }
  platform::core::Event<platform::core::EventArgs>& SignedIn() override { return plain_; }
  platform::core::Event<DeferralEventArgs>& WorkspaceEnding() override { return deferrable_; }
  platform::core::Event<platform::core::EventArgs>& WorkspaceEndFailed() override { return plain_; }
  platform::core::Event<platform::core::EventArgs>& WorkspaceEnded() override { return plain_; }
  platform::core::Event<DeferralEventArgs>& WorkspaceStarting() override { return deferrable_; }
  platform::core::Event<platform::core::EventArgs>& WorkspaceStarted() override { return plain_; }

  platform::async::Task<> SignInAsync(std::optional<std::string> userName,
                                      std::optional<std::string> password) override;
  platform::async::Task<> SignOutAsync(bool skipHandlers) override;
  platform::async::Task<> EndWorkspaceAsync(bool skipHandlers) override;
  platform::async::Task<> StartWorkspaceAsync(WorkspaceInfo workspace) override;
  platform::async::Task<> ClearTokenAsync() override;
  // A fixed token, so that clients of a test server may carry one.
  platform::async::Task<std::string> GetAccessTokenAsync() override;
  platform::async::Task<> InitializeAsync() override;

 private:
  platform::async::Task<> Record(std::string call);

  // Guards calls_ alone; the public fields have no lock, so set them before other threads read
  // them.
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  // Atomic and mutable, since the const Workspace() raises it without taking mutex_.
  mutable std::atomic<int> workspaceReads_{0};
  platform::core::Event<DeferralEventArgs> deferrable_;
  platform::core::Event<platform::core::EventArgs> plain_;
};

}  // namespace velkaro::testing
