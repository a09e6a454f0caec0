#pragma once

#include <optional>
#include <string>

#include "server/IShellStateService.h"

namespace velkaro::testing {

// A shell state that is ready at once, holds the given user name and does nothing else: every
// operation completes without effect and no event is raised.
class FakeShellState final : public IShellStateService {
 public:
  explicit FakeShellState(std::optional<std::string> userName);

  platform::async::Task<bool> Ready() const override;
  bool HasCredentials() const override { return userName_.has_value(); }
  bool HasWorkspace() const override { return false; }
  std::optional<WorkspaceInfo> Workspace() const override { return std::nullopt; }
  std::optional<std::string> UserName() const override { return userName_; }
  std::optional<std::string> Password() const override { return std::nullopt; }

  platform::core::Event<DeferralEventArgs>& SigningOut() override { return deferrable_; }
  platform::core::Event<platform::core::EventArgs>& SignOutFailed() override { return plain_; }
  platform::core::Event<platform::core::EventArgs>& SignedOut() override { return plain_; }
  platform::core::Event<platform::core::EventArgs>& SignedIn() override { return plain_; }
  platform::core::Event<DeferralEventArgs>& WorkspaceEnding() override { return deferrable_; }
  platform::core::Event<platform::core::EventArgs>& WorkspaceEndFailed() override { return plain_; }
  platform::core::Event<platform::core::EventArgs>& WorkspaceEnded() override { return plain_; }
  platform::core::Event<DeferralEventArgs>& WorkspaceStarting() override { return deferrable_; }
  platform::core::Event<platform::core::EventArgs>& WorkspaceStarted() override { return plain_; }

  platform::async::Task<> SignInAsync(std::optional<std::string>,
                                      std::optional<std::string>) override;
  platform::async::Task<> SignOutAsync(bool) override;
  platform::async::Task<> EndWorkspaceAsync(bool) override;
  platform::async::Task<> StartWorkspaceAsync(WorkspaceInfo) override;
  platform::async::Task<> ClearTokenAsync() override;
  platform::async::Task<std::string> GetAccessTokenAsync() override;
  platform::async::Task<> InitializeAsync() override;

 private:
  const std::optional<std::string> userName_;
  platform::core::Event<DeferralEventArgs> deferrable_;
  platform::core::Event<platform::core::EventArgs> plain_;
};

}  // namespace velkaro::testing
