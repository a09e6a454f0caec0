#pragma once

#include <optional>
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Event.h"
#include "platform/core/EventArgs.h"
#include "server/DeferralEventArgs.h"
#include "server/records/WorkspaceInfo.h"

namespace velkaro {

// The user's sign-in state: credentials, the open workspace and the access token that every
// authenticated server call carries, with the events that announce each change. Events are
// raised on pool threads.
class IShellStateService {
 public:
  virtual ~IShellStateService() = default;

  // Completes with true once the stored state has been restored, whatever the outcome.
  virtual platform::async::Task<bool> Ready() const = 0;
  // Both the user name and the password are there and not empty.
  virtual bool HasCredentials() const = 0;
  virtual bool HasWorkspace() const = 0;
  virtual std::optional<WorkspaceInfo> Workspace() const = 0;
  virtual std::optional<std::string> UserName() const = 0;
  virtual std::optional<std::string> Password() const = 0;

  virtual platform::core::Event<DeferralEventArgs>& SigningOut() = 0;
  virtual platform::core::Event<platform::core::EventArgs>& SignOutFailed() = 0;
  virtual platform::core::Event<platform::core::EventArgs>& SignedOut() = 0;
  virtual platform::core::Event<platform::core::EventArgs>& SignedIn() = 0;
  virtual platform::core::Event<DeferralEventArgs>& WorkspaceEnding() = 0;
  virtual platform::core::Event<platform::core::EventArgs>& WorkspaceEndFailed() = 0;
  virtual platform::core::Event<platform::core::EventArgs>& WorkspaceEnded() = 0;
  virtual platform::core::Event<DeferralEventArgs>& WorkspaceStarting() = 0;
  virtual platform::core::Event<platform::core::EventArgs>& WorkspaceStarted() = 0;

  virtual platform::async::Task<> SignInAsync(std::optional<std::string> userName,
                                              std::optional<std::string> password) = 0;
  virtual platform::async::Task<> SignOutAsync(bool skipHandlers) = 0;
  virtual platform::async::Task<> EndWorkspaceAsync(bool skipHandlers) = 0;
  virtual platform::async::Task<> StartWorkspaceAsync(WorkspaceInfo workspace) = 0;
  virtual platform::async::Task<> ClearTokenAsync() = 0;
  // A valid access token: the stored one, or a new one from the server.
  virtual platform::async::Task<std::string> GetAccessTokenAsync() = 0;
  virtual platform::async::Task<> InitializeAsync() = 0;
};

}  // namespace velkaro
