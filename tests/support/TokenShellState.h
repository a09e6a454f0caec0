/*
 * Declares a shell state for tests that need real tokens but no real sign-in. Its answers about
 * the user are fixed: credentials are present and no workspace is open. The token is the only
 * state that changes, apart from two counters that let a test check how often tokens were
 * requested and cleared.
 */
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "server/IAuxApiClientProvider.h"
#include "server/IShellStateService.h"

namespace velkaro::testing {

// A shell state signed in with fixed credentials that gets its tokens from the server's token
// operation and keeps the last one until it is cleared. Everything else does nothing. Lives in a
// shared_ptr: a token request keeps it alive.
class TokenShellState final : public IShellStateService,
                              public std::enable_shared_from_this<TokenShellState> {
 public:
  TokenShellState(std::shared_ptr<IAuxApiClientProvider> auxProvider, std::string userName,
                  std::string password);

  // Counts requests as they start, so a failed one is included, while a call answered with the
  // kept token is not.
  int TokenRequests() const { return tokenRequests_; }
  int Clears() const { return clears_; }

  platform::async::Task<bool> Ready() const override;
  bool HasCredentials() const override { return true; }
  bool HasWorkspace() const override { return false; }
  std::optional<WorkspaceInfo> Workspace() const override { return std::nullopt; }
  std::optional<std::string> UserName() const override { return userName_; }
  std::optional<std::string> Password() const override { return password_; }

  // Events with the same argument type share one object, so a handler added to SigningOut is also
  // attached to WorkspaceEnding and WorkspaceStarting. This class raises none of them itself.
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
  // Static, with the owner passed in as a shared_ptr: the coroutine frame holds that parameter, so
  // the object outlives the awaits even if the test lets go of it.
  static platform::async::Task<std::string> RequestToken(std::shared_ptr<TokenShellState> self);

  std::shared_ptr<IAuxApiClientProvider> auxProvider_;
  // Constant after construction, so the coroutine reads the credentials without the lock.
  const std::string userName_;
  const std::string password_;
  // Guards token_, which a request may set off the main thread while another call reads or clears
  // it.
  std::mutex mutex_;
  std::optional<std::string> token_;
  // Atomic because the counters are changed and read without the mutex.
  std::atomic<int> tokenRequests_{0};
  std::atomic<int> clears_{0};
  platform::core::Event<DeferralEventArgs> deferrable_;
  platform::core::Event<platform::core::EventArgs> plain_;
};

}  // namespace velkaro::testing
