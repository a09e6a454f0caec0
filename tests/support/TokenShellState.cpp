/*
 * Serves access tokens from memory and requests one with the fixed credentials when none is kept.
 * ClearTokenAsync drops the kept token, so the next call asks the server again.
 */
#include "tests/support/TokenShellState.h"

#include "server/PagedSyncService.h"

namespace velkaro::testing {

using platform::async::Task;

TokenShellState::TokenShellState(std::shared_ptr<IAuxApiClientProvider> auxProvider,
                                 std::string userName, std::string password)
    : auxProvider_(std::move(auxProvider)),
      userName_(std::move(userName)),
      password_(std::move(password)) {}

Task<bool> TokenShellState::Ready() const { return Task<bool>::FromResult(true); }

Task<> TokenShellState::SignInAsync(std::optional<std::string>, std::optional<std::string>) {
  return Task<>::Completed();
}
Task<> TokenShellState::SignOutAsync(bool) { return Task<>::Completed(); }
Task<> TokenShellState::EndWorkspaceAsync(bool) { return Task<>::Completed(); }
Task<> TokenShellState::StartWorkspaceAsync(WorkspaceInfo) { return Task<>::Completed(); }
Task<> TokenShellState::InitializeAsync() { return Task<>::Completed(); }

Task<> TokenShellState::ClearTokenAsync() {
  ++clears_;
  std::lock_guard lock(mutex_);
  token_.reset();
  return Task<>::Completed();
}

Task<std::string> TokenShellState::GetAccessTokenAsync() {
  {
    std::lock_guard lock(mutex_);
    if (token_) return Task<std::string>::FromResult(*token_);
  }
  // The lock is released before the request starts. Calls that overlap while no token is kept
  // therefore each send their own request, and each is counted.
  return RequestToken(shared_from_this());
}

Task<std::string> TokenShellState::RequestToken(std::shared_ptr<TokenShellState> self) {
  ++self->tokenRequests_;
  const auto client = co_await self->auxProvider_->GetClientAsync().ResumeOffMain();
  const TokenReply reply =
      co_await PagedSyncService::SubmitForm(client, self->userName_, self->password_)
          .ResumeOffMain();
  // Locked only after the last await, so the mutex is never held while the coroutine is suspended.
  std::lock_guard lock(self->mutex_);
  self->token_ = reply.AccessToken;
  // A reply without a token gives the caller an empty string but leaves token_ without a value, so
  // the next call requests again.
  co_return reply.AccessToken.value_or("");
}

}  // namespace velkaro::testing
