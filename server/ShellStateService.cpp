#include "server/ShellStateService.h"

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/async/Detach.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"
#include "platform/cache/CacheStore.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"
#include "platform/core/TimeSpan.h"
#include "platform/locator/Locator.h"
#include "platform/net/ApiError.h"
#include "platform/net/HttpErrors.h"
#include "server/PagedSyncService.h"
#include "settings/AppObjectCache.h"

namespace velkaro {

using platform::async::Task;
using platform::core::Event;
using platform::core::EventArgs;

namespace {

constexpr const char* kSignInFailed = "Signing in failed.";
constexpr const char* kSignOutFailed = "Signing out failed.";
constexpr const char* kWorkspaceStartFailed = "The workspace could not be started.";
constexpr const char* kWorkspaceEndFailed = "The workspace could not be ended.";
constexpr const char* kRefused = "The server refused the user name or the password.";
constexpr const char* kNotSignedIn = "Nobody is signed in.";

platform::cache::CacheStore& SecureStore() {
  AppObjectCache::EnsureInitialized();
  return platform::cache::ObjectCache::Secure();
}

std::shared_ptr<platform::locator::Logger> ShellStateLog() {
  return platform::locator::Locator::Current().GetLogger<ShellStateService>();
}

bool Filled(const std::optional<std::string>& text) { return text && !text->empty(); }

// None for an entry that is missing, expired or no longer reads as T; only the last is logged.
template <class T>
Task<std::optional<T>> TryRead(std::string_view key) {
  try {
    co_return co_await SecureStore().Get<T>(std::string(key)).ResumeOffMain();
  } catch (const platform::core::KeyNotFoundError&) {
  } catch (...) {
    ShellStateLog()->Warn(std::current_exception(),
                          fmt::format("The stored {} does not read.", key));
  }
  co_return std::nullopt;
}

Task<std::optional<std::string>> TryReadText(std::string_view key) {
  const auto stored = co_await TryRead<std::optional<std::string>>(key).ResumeOffMain();
  co_return stored.value_or(std::nullopt);
}

// Removes the entry; a failure is only logged, as what undoes a failed change must go on.
Task<> TryRemove(std::string_view key, std::string_view whose) {
  try {
    co_await SecureStore().Invalidate(std::string(key)).ResumeOffMain();
  } catch (...) {
    ShellStateLog()->Warn(std::current_exception(),
                          fmt::format("The stored {} {} stays.", key, whose));
  }
}

// The state has changed already; a failing handler must not make the change look undone.
void RaisePlain(const Event<EventArgs>& event, std::string_view name) {
  try {
    event.Raise(EventArgs::Empty);
  } catch (...) {
    ShellStateLog()->Warn(std::current_exception(), fmt::format("A {} handler failed.", name));
  }
}

}  // namespace

struct ShellStateService::Core {
  // What one token request works with, taken together.
  struct Snapshot {
    std::optional<std::string> UserName;
    std::optional<std::string> Password;
    std::optional<WorkspaceInfo> Workspace;
    uint64_t Generation = 0;
    bool SigningOut = false;
  };

  explicit Core(std::shared_ptr<IAuxApiClientProvider> clientProvider)
      : ClientProvider(std::move(clientProvider)) {}

  Snapshot Take() const {
    std::lock_guard lock(Mutex);
    return {UserName, Password, Workspace, Generation, SignOuts > 0};
  }

  bool HasCredentials() const {
    std::lock_guard lock(Mutex);
    return Filled(UserName) && Filled(Password);
  }

  bool HasWorkspace() const {
    std::lock_guard lock(Mutex);
    return Workspace.has_value();
  }

  // Starts a new generation and runs change under the lock, so store calls made there are issued
  // in generation order; gives change's result.
  template <class F>
  auto Change(F change) {
    std::lock_guard lock(Mutex);
    ++Generation;
    return change();
  }

  // Each of these starts a new generation.
  void Restore(std::optional<std::string> userName, std::optional<std::string> password,
               std::optional<WorkspaceInfo> workspace) {
    Change([&] {
      UserName = std::move(userName);
      Password = std::move(password);
      Workspace = std::move(workspace);
      ++WorkspaceChanges;
    });
  }
  void SetCredentials(std::optional<std::string> userName, std::optional<std::string> password,
                      bool settling) {
    Change([&] {
      UserName = std::move(userName);
      Password = std::move(password);
      Settling = settling;
    });
  }
  // Gives the workspace's change count that the start of this workspace checks before it stores
  // the entry.
  uint64_t SetWorkspace(std::optional<WorkspaceInfo> workspace, bool settling) {
    return Change([&] {
      Workspace = std::move(workspace);
      Settling = settling;
      return ++WorkspaceChanges;
    });
  }
  // An end has begun: from here on, no start that runs stores its workspace any longer, or its
  // WorkspaceStarted would set off work (a registration) after the end's handlers undid it.
  void BeginEnd() {
    std::lock_guard lock(Mutex);
    ++WorkspaceChanges;
  }
  // From here on, no start that runs stores its workspace any longer.
  Task<> RemoveWorkspaceEntry() {
    std::lock_guard lock(Mutex);
    ++WorkspaceChanges;
    return SecureStore().Invalidate(std::string(WorkspaceEntry));
  }
  // The write of the started workspace's entry, unless the workspace has changed or begun to end
  // since the start set it.
  std::optional<Task<>> StoreWorkspaceIfCurrent(uint64_t changes, const WorkspaceInfo& workspace) {
    std::lock_guard lock(Mutex);
    if (WorkspaceChanges != changes) return std::nullopt;
    return SecureStore().Insert(std::string(WorkspaceEntry), workspace);
  }
  Task<> RemoveToken() {
    return Change([] { return SecureStore().Invalidate(std::string(TokenEntry)); });
  }

  void EndSettling() {
    std::lock_guard lock(Mutex);
    Settling = false;
  }

  // From the first until the last has ended, the sign-outs that run let no token be requested or
  // handed out; in a new generation, so no reply of an earlier request is stored either.
  void BeginSignOut() {
    Change([&] { ++SignOuts; });
  }
  void EndSignOut() {
    Change([&] { --SignOuts; });
  }

  // The write of a token requested in that generation, unless the state has changed since.
  std::optional<Task<>> StoreIfCurrent(uint64_t generation, const TokenReply& reply,
                                       platform::core::TimeSpan lifetime) {
    std::lock_guard lock(Mutex);
    if (Generation != generation) return std::nullopt;
    return SecureStore().Insert(std::string(TokenEntry), reply, lifetime);
  }

  static Task<> Load(std::shared_ptr<Core> self);
  static Task<> SignIn(std::shared_ptr<Core> self, std::optional<std::string> userName,
                       std::optional<std::string> password);
  // Back to signed out after a sign-in failed; a store failure on the way is only logged, and
  // the other entries still go.
  static Task<> UndoSignIn(std::shared_ptr<Core> self);
  static Task<> SignOut(std::shared_ptr<Core> self, bool skipHandlers);
  // The part of a sign-out that runs while no token is handed out; on a failure the sign-out
  // ends, and the user stays signed in.
  static Task<> ForgetCredentials(std::shared_ptr<Core> self, bool skipHandlers);
  // signingOut: the sign-out's own hold on tokens begins once the workspace's handlers are done,
  // as their work (the notification registration's removal) needs the server.
  static Task<> EndWorkspace(std::shared_ptr<Core> self, bool skipHandlers, bool signingOut);
  static Task<> StartWorkspace(std::shared_ptr<Core> self, WorkspaceInfo workspace);
  // Back to signed in without a workspace after a start failed past its token request: the
  // workspace's token goes too; a failure of that is only logged.
  static Task<> UndoWorkspaceStart(std::shared_ptr<Core> self);
  static Task<> ClearToken(std::shared_ptr<Core> self);
  // signOutWhenRefused: false for the requests of sign-in and workspace start, which undo
  // their own change.
  static Task<std::string> Token(std::shared_ptr<Core> self, bool signOutWhenRefused);
  static void SignOutRefused(std::shared_ptr<Core> self, uint64_t generation);

  const std::shared_ptr<IAuxApiClientProvider> ClientProvider;
  platform::async::TaskCompletionSource<bool> Readiness;

  mutable std::mutex Mutex;
  std::optional<std::string> UserName;
  std::optional<std::string> Password;
  std::optional<WorkspaceInfo> Workspace;
  uint64_t Generation = 0;
  // While sign-in or a workspace start waits for its first token: a refusal then is theirs to
  // undo, not a reason to sign out.
  bool Settling = false;
  // Sign-outs past their workspace's end and not yet finished.
  int SignOuts = 0;
  // Counts each change of Workspace, each end begun and each removal of its entry.
  uint64_t WorkspaceChanges = 0;

  Event<DeferralEventArgs> SigningOut;
  Event<EventArgs> SignOutFailed;
  Event<EventArgs> SignedOut;
  Event<EventArgs> SignedIn;
  Event<DeferralEventArgs> WorkspaceEnding;
  Event<EventArgs> WorkspaceEndFailed;
  Event<EventArgs> WorkspaceEnded;
  Event<DeferralEventArgs> WorkspaceStarting;
  Event<EventArgs> WorkspaceStarted;
};

Task<> ShellStateService::Core::Load(std::shared_ptr<Core> self) {
  try {
    std::optional<std::string> userName = co_await TryReadText(UserNameEntry).ResumeOffMain();
    std::optional<std::string> password = co_await TryReadText(PasswordEntry).ResumeOffMain();
    std::optional<WorkspaceInfo> workspace;
    if (Filled(userName) && Filled(password)) {
      workspace = co_await TryRead<WorkspaceInfo>(WorkspaceEntry).ResumeOffMain();
    }
    self->Restore(std::move(userName), std::move(password), std::move(workspace));
  } catch (...) {
    ShellStateLog()->Warn(std::current_exception(), "The sign-in state could not be restored.");
  }
  self->Readiness.TrySetResult(true);
  ShellStateLog()->Info("The sign-in state is loaded.");
}

Task<> ShellStateService::Core::SignIn(std::shared_ptr<Core> self,
                                       std::optional<std::string> userName,
                                       std::optional<std::string> password) {
  ShellStateLog()->Info(fmt::format("Signing in as {}.", userName.value_or("")));
  co_await ClearToken(self).ResumeOffMain();
  std::exception_ptr failure;
  try {
    co_await SecureStore().Insert(std::string(UserNameEntry), userName).ResumeOffMain();
    co_await SecureStore().Insert(std::string(PasswordEntry), password).ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await UndoSignIn(self).ResumeOffMain();
    std::rethrow_exception(failure);
  }
  self->SetCredentials(userName, password, true);
  try {
    co_await Token(self, false).ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await UndoSignIn(self).ResumeOffMain();
    throw platform::core::Error(kSignInFailed, failure);
  }
  self->EndSettling();
  ShellStateLog()->Info("Signed in.");
  RaisePlain(self->SignedIn, "SignedIn");
}

Task<> ShellStateService::Core::UndoSignIn(std::shared_ptr<Core> self) {
  // Forgotten first, so no request goes out with them while the entries go.
  self->SetCredentials(std::nullopt, std::nullopt, false);
  for (const std::string_view entry : {TokenEntry, UserNameEntry, PasswordEntry}) {
    co_await TryRemove(entry, "of the sign-in that failed").ResumeOffMain();
  }
}

Task<> ShellStateService::Core::SignOut(std::shared_ptr<Core> self, bool skipHandlers) {
  ShellStateLog()->Info(fmt::format("Signing out (skipHandlers: {}).", skipHandlers));
  co_await EndWorkspace(self, skipHandlers, true).ResumeOffMain();
  // A page that the workspace's end opens would otherwise get a token with the credentials still
  // held, and keep it past the sign-out.
  std::exception_ptr failure;
  try {
    co_await ForgetCredentials(self, skipHandlers).ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  self->EndSignOut();
  if (failure) std::rethrow_exception(failure);
  ShellStateLog()->Info("Signed out.");
  RaisePlain(self->SignedOut, "SignedOut");
}

Task<> ShellStateService::Core::ForgetCredentials(std::shared_ptr<Core> self, bool skipHandlers) {
  if (!skipHandlers) {
    std::exception_ptr failure;
    try {
      co_await DeferralEventArgs::RaiseAsync(self->SigningOut).ResumeOffMain();
    } catch (const platform::core::AggregateError& error) {
      failure = error.Flatten().FirstInner();
    }
    if (failure) {
      RaisePlain(self->SignOutFailed, "SignOutFailed");
      throw platform::core::Error(kSignOutFailed, failure);
    }
  }
  co_await ClearToken(self).ResumeOffMain();
  // In one removal, so that a store failure leaves both or neither.
  std::vector<std::string> credentials{std::string(UserNameEntry), std::string(PasswordEntry)};
  co_await SecureStore().Invalidate(std::move(credentials)).ResumeOffMain();
  self->SetCredentials(std::nullopt, std::nullopt, false);
}

Task<> ShellStateService::Core::EndWorkspace(std::shared_ptr<Core> self, bool skipHandlers,
                                             bool signingOut) {
  if (!self->HasWorkspace()) {
    ShellStateLog()->Info("There is no workspace to end.");
    if (signingOut) self->BeginSignOut();
    co_return;
  }
  ShellStateLog()->Info(fmt::format("Ending the workspace (skipHandlers: {}).", skipHandlers));
  self->BeginEnd();
  if (!skipHandlers) {
    ShellStateLog()->Info("Waiting for the work before the workspace ends.");
    std::exception_ptr failure;
    try {
      co_await DeferralEventArgs::RaiseAsync(self->WorkspaceEnding).ResumeOffMain();
    } catch (const platform::core::AggregateError& error) {
      failure = error.Flatten().FirstInner();
    }
    ShellStateLog()->Info("The work before the workspace ends is done.");
    if (failure) {
      RaisePlain(self->WorkspaceEndFailed, "WorkspaceEndFailed");
      throw platform::core::Error(kWorkspaceEndFailed, failure);
    }
  }
  if (signingOut) self->BeginSignOut();
  std::exception_ptr failure;
  try {
    // The entry goes first: while it stays, the workspace stays open with its token, so that no
    // launch reopens a workspace that this one reported ended.
    co_await self->RemoveWorkspaceEntry().ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // The sign-out fails here: its hold on tokens goes with it, before the handlers below ask for
    // one.
    if (signingOut) self->EndSignOut();
    // The ending handlers have done their work (the notification registration's removal) for a
    // workspace that stays open.
    if (!skipHandlers) RaisePlain(self->WorkspaceEndFailed, "WorkspaceEndFailed");
    std::rethrow_exception(failure);
  }
  self->SetWorkspace(std::nullopt, false);
  // Without its entry the workspace is over, also when its token cannot go.
  try {
    co_await ClearToken(self).ResumeOffMain();
  } catch (...) {
    ShellStateLog()->Warn(std::current_exception(), "The token of the ended workspace stays.");
  }
  ShellStateLog()->Info("The workspace has ended.");
  RaisePlain(self->WorkspaceEnded, "WorkspaceEnded");
}

Task<> ShellStateService::Core::StartWorkspace(std::shared_ptr<Core> self,
                                               WorkspaceInfo workspace) {
  if (!self->HasCredentials()) {
    ShellStateLog()->Info("Nobody is signed in, so no workspace starts.");
    co_return;
  }
  ShellStateLog()->Info(
      fmt::format("Starting the workspace {}.", workspace.DisplayName.value_or("")));
  const uint64_t changes = self->SetWorkspace(workspace, true);
  std::exception_ptr failure;
  try {
    co_await ClearToken(self).ResumeOffMain();
    co_await Token(self, false).ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    self->SetWorkspace(std::nullopt, false);
    throw platform::core::Error(kWorkspaceStartFailed, failure);
  }
  self->EndSettling();
  try {
    co_await DeferralEventArgs::RaiseAsync(self->WorkspaceStarting).ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // The user never entered it, so neither a launch nor the background work may open it.
    co_await UndoWorkspaceStart(self).ResumeOffMain();
    std::rethrow_exception(failure);
  }
  // Stored only once the start's work is done, so that no start cut off before leaves an entry
  // behind; not at all when the workspace has ended or changed since the start set it.
  try {
    std::optional<Task<>> write = self->StoreWorkspaceIfCurrent(changes, workspace);
    if (!write) {
      throw platform::core::InvalidOperationError("The workspace was ended while it started.");
    }
    co_await std::move(*write).ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await UndoWorkspaceStart(self).ResumeOffMain();
    throw platform::core::Error(kWorkspaceStartFailed, failure);
  }
  ShellStateLog()->Info("The workspace has started.");
  RaisePlain(self->WorkspaceStarted, "WorkspaceStarted");
}

Task<> ShellStateService::Core::UndoWorkspaceStart(std::shared_ptr<Core> self) {
  // Forgotten first, so no token is requested for it while its token goes.
  self->SetWorkspace(std::nullopt, false);
  try {
    co_await ClearToken(self).ResumeOffMain();
  } catch (...) {
    ShellStateLog()->Warn(std::current_exception(),
                          "The token of the workspace that did not start stays.");
  }
}

Task<> ShellStateService::Core::ClearToken(std::shared_ptr<Core> self) {
  ShellStateLog()->Info("Dropping the access token.");
  co_await self->RemoveToken().ResumeOffMain();
}

Task<std::string> ShellStateService::Core::Token(std::shared_ptr<Core> self,
                                                 bool signOutWhenRefused) {
  const Snapshot state = self->Take();
  // Without both texts the form would go out incomplete.
  if (!Filled(state.UserName) || !Filled(state.Password) || state.SigningOut) {
    throw platform::core::AuthenticationError(kNotSignedIn);
  }
  const std::optional<TokenReply> stored = co_await TryRead<TokenReply>(TokenEntry).ResumeOffMain();
  if (stored && Filled(stored->AccessToken)) co_return *stored->AccessToken;

  ShellStateLog()->Info(state.Workspace ? "Requesting an access token for the workspace."
                                        : "Requesting an access token.");
  const auto client = co_await self->ClientProvider->GetClientAsync().ResumeOffMain();
  Task<TokenReply> request =
      state.Workspace ? PagedSyncService::SubmitFormWithExtra(
                            client, state.UserName, state.Password, state.Workspace->RefreshText)
                      : PagedSyncService::SubmitForm(client, state.UserName, state.Password);
  std::optional<TokenReply> reply;
  try {
    reply = co_await std::move(request).ResumeOffMain();
  } catch (const platform::net::ApiError& error) {
    if (error.StatusCode() != 401) throw;
  }
  if (!reply) {
    if (signOutWhenRefused) SignOutRefused(self, state.Generation);
    throw platform::core::AuthenticationError(kRefused);
  }
  if (!Filled(reply->AccessToken)) {
    throw platform::net::UnreadableReplyError("The token reply holds no access token.");
  }
  ShellStateLog()->Info(fmt::format("An access token came that lasts {} s.", reply->ExpiresIn));
  // In 64 bits: the server's value may be near the least 32-bit number.
  const auto lifetime = platform::core::TimeSpan::FromTicks(
      (int64_t{reply->ExpiresIn} - TokenMarginSeconds) * platform::core::TimeSpan::TicksPerSecond);
  std::optional<Task<>> write = self->StoreIfCurrent(state.Generation, *reply, lifetime);
  if (write) {
    co_await std::move(*write).ResumeOffMain();
  } else {
    ShellStateLog()->Info(
        "The sign-in state changed during the request, so its token is not kept.");
  }
  co_return *reply->AccessToken;
}

void ShellStateService::Core::SignOutRefused(std::shared_ptr<Core> self, uint64_t generation) {
  {
    std::lock_guard lock(self->Mutex);
    if (self->Generation != generation || self->Settling) return;
    // Forgotten at once, so no request sends the refused password again and concurrent
    // refusals start no second sign-out.
    ++self->Generation;
    self->UserName.reset();
    self->Password.reset();
  }
  ShellStateLog()->Warn("The server refused the stored credentials; signing out.");
  // No handlers: their work needs the server that has just refused the user.
  platform::async::Detach(SignOut(self, true), "ShellStateService");
}

ShellStateService::ShellStateService(std::shared_ptr<IAuxApiClientProvider> clientProvider)
    : core_(std::make_shared<Core>(
          clientProvider ? std::move(clientProvider)
                         : throw platform::core::ArgumentMissingError("clientProvider"))) {
  InitializeAsync();
}

Task<bool> ShellStateService::Ready() const { return core_->Readiness.GetTask(); }
bool ShellStateService::HasCredentials() const { return core_->HasCredentials(); }
bool ShellStateService::HasWorkspace() const { return core_->HasWorkspace(); }

std::optional<WorkspaceInfo> ShellStateService::Workspace() const {
  std::lock_guard lock(core_->Mutex);
  return core_->Workspace;
}

std::optional<std::string> ShellStateService::UserName() const {
  std::lock_guard lock(core_->Mutex);
  return core_->UserName;
}

std::optional<std::string> ShellStateService::Password() const {
  std::lock_guard lock(core_->Mutex);
  return core_->Password;
}

Event<DeferralEventArgs>& ShellStateService::SigningOut() { return core_->SigningOut; }
Event<EventArgs>& ShellStateService::SignOutFailed() { return core_->SignOutFailed; }
Event<EventArgs>& ShellStateService::SignedOut() { return core_->SignedOut; }
Event<EventArgs>& ShellStateService::SignedIn() { return core_->SignedIn; }
Event<DeferralEventArgs>& ShellStateService::WorkspaceEnding() { return core_->WorkspaceEnding; }
Event<EventArgs>& ShellStateService::WorkspaceEndFailed() { return core_->WorkspaceEndFailed; }
Event<EventArgs>& ShellStateService::WorkspaceEnded() { return core_->WorkspaceEnded; }
Event<DeferralEventArgs>& ShellStateService::WorkspaceStarting() {
  return core_->WorkspaceStarting;
}
Event<EventArgs>& ShellStateService::WorkspaceStarted() { return core_->WorkspaceStarted; }

Task<> ShellStateService::SignInAsync(std::optional<std::string> userName,
                                      std::optional<std::string> password) {
  return Core::SignIn(core_, std::move(userName), std::move(password));
}

Task<> ShellStateService::SignOutAsync(bool skipHandlers) {
  return Core::SignOut(core_, skipHandlers);
}

Task<> ShellStateService::EndWorkspaceAsync(bool skipHandlers) {
  return Core::EndWorkspace(core_, skipHandlers, false);
}

Task<> ShellStateService::StartWorkspaceAsync(WorkspaceInfo workspace) {
  return Core::StartWorkspace(core_, std::move(workspace));
}

Task<> ShellStateService::ClearTokenAsync() { return Core::ClearToken(core_); }

Task<std::string> ShellStateService::GetAccessTokenAsync() { return Core::Token(core_, true); }

Task<> ShellStateService::InitializeAsync() {
  return platform::async::RunOnThreadPool([core = core_] { return Core::Load(core); });
}

}  // namespace velkaro
