#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/IAuxApiClientProvider.h"
#include "server/IShellStateService.h"

namespace velkaro {

// Keeps the credentials, the open workspace and the access token in the object cache's secure
// store, signs in and out, opens and ends workspaces and hands out valid tokens. Construction
// starts restoring the stored state on the thread pool; Ready completes when that has ended.
//
// Every change of the sign-in state, and every ClearTokenAsync, starts a new generation; a token
// requested in an earlier one goes to its caller but is not stored. A token request that the
// server refuses for the current state signs the user out locally, once, as the server no longer
// takes the stored password. The service may go while its operations run: they keep what they
// use.
class ShellStateService final : public IShellStateService {
 public:
  static constexpr std::string_view UserNameEntry = "ShellUserName";
  static constexpr std::string_view PasswordEntry = "ShellPassword";
  static constexpr std::string_view TokenEntry = "ShellAccessToken";
  static constexpr std::string_view WorkspaceEntry = "ShellWorkspace";
  // A token is dropped that long before the lifetime the server states.
  static constexpr int64_t TokenMarginSeconds = 300;

  explicit ShellStateService(std::shared_ptr<IAuxApiClientProvider> clientProvider);

  platform::async::Task<bool> Ready() const override;
  bool HasCredentials() const override;
  bool HasWorkspace() const override;
  std::optional<WorkspaceInfo> Workspace() const override;
  std::optional<std::string> UserName() const override;
  std::optional<std::string> Password() const override;

  platform::core::Event<DeferralEventArgs>& SigningOut() override;
  platform::core::Event<platform::core::EventArgs>& SignOutFailed() override;
  platform::core::Event<platform::core::EventArgs>& SignedOut() override;
  platform::core::Event<platform::core::EventArgs>& SignedIn() override;
  platform::core::Event<DeferralEventArgs>& WorkspaceEnding() override;
  platform::core::Event<platform::core::EventArgs>& WorkspaceEndFailed() override;
  platform::core::Event<platform::core::EventArgs>& WorkspaceEnded() override;
  platform::core::Event<DeferralEventArgs>& WorkspaceStarting() override;
  platform::core::Event<platform::core::EventArgs>& WorkspaceStarted() override;

  // Stores the credentials and gets a token with them; when that fails, forgets them again and
  // fails with a core::Error whose inner error is the cause (a store failure passes unchanged).
  // Raises SignedIn.
  platform::async::Task<> SignInAsync(std::optional<std::string> userName,
                                      std::optional<std::string> password) override;
  // Ends the workspace, lets the SigningOut handlers finish their work, then forgets the token
  // and the credentials and raises SignedOut. When handler work fails it raises SignOutFailed
  // and fails with a core::Error of the first failure, and the user stays signed in. With
  // skipHandlers no handler runs and nothing needs the server. From the end of the workspace's
  // handlers until the sign-out ends, no token is requested, stored or handed out:
  // GetAccessTokenAsync fails as when nobody is signed in.
  platform::async::Task<> SignOutAsync(bool skipHandlers) override;
  // Without a workspace nothing happens. Otherwise as SignOutAsync, with WorkspaceEnding,
  // WorkspaceEndFailed and WorkspaceEnded. When the store cannot remove the workspace's entry,
  // the workspace stays open with its token, WorkspaceEndFailed is raised if the handlers ran,
  // and the store's error passes unchanged. Once the entry is gone the workspace has ended, also
  // when its token cannot be dropped (that is only logged).
  platform::async::Task<> EndWorkspaceAsync(bool skipHandlers) override;
  // Without credentials nothing happens. Holds the workspace and gets a token for it; when that
  // fails, forgets it and fails with a core::Error of the cause. Then waits for the
  // WorkspaceStarting handlers' work; when that fails, forgets the workspace and its token and
  // passes the failure on unchanged. Only then stores the workspace, so that a start cut off
  // before stores nothing; when that fails, or the workspace has begun to end meanwhile, forgets
  // the workspace and its token and fails with a core::Error of the cause. Then raises
  // WorkspaceStarted.
  platform::async::Task<> StartWorkspaceAsync(WorkspaceInfo workspace) override;
  platform::async::Task<> ClearTokenAsync() override;
  // The stored token, else a new one. Not signed in, or refused by the server:
  // core::AuthenticationError. A reply without a token: net::UnreadableReplyError. Other
  // failures of the request pass unchanged.
  platform::async::Task<std::string> GetAccessTokenAsync() override;
  // Restores the stored state again; never fails.
  platform::async::Task<> InitializeAsync() override;

 private:
  struct Core;

  std::shared_ptr<Core> core_;
};

}  // namespace velkaro
