#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/TaskCompletionSource.h"
#include "server/ICurrentContextService.h"
#include "server/IShellStateService.h"
#include "util/TelemetryService.h"

namespace velkaro::testing {

// A sign-in state whose flags the test sets, whose restore ends when the test says so and whose
// events the test raises. Signing out and ending the workspace are recorded ("SignOut(false)",
// "EndWorkspace(false)") and, as the service does, clear their flags and raise their event; the
// other operations do nothing.
class HeldShellState final : public IShellStateService {
 public:
  // A restore the test left running ends, so nothing waits for it past the test.
  ~HeldShellState() override { Restored.TrySetResult(true); }

  platform::async::TaskCompletionSource<bool> Restored;
  std::atomic<bool> Credentials{false};
  std::atomic<bool> OpenWorkspace{false};

  std::vector<std::string> Calls() const;

  platform::async::Task<bool> Ready() const override { return Restored.GetTask(); }
  bool HasCredentials() const override { return Credentials; }
  bool HasWorkspace() const override { return OpenWorkspace; }
  std::optional<WorkspaceInfo> Workspace() const override { return std::nullopt; }
  std::optional<std::string> UserName() const override { return std::nullopt; }
  std::optional<std::string> Password() const override { return std::nullopt; }

  platform::core::Event<DeferralEventArgs>& SigningOut() override { return signingOut_; }
  platform::core::Event<platform::core::EventArgs>& SignOutFailed() override {
    return signOutFailed_;
  }
  platform::core::Event<platform::core::EventArgs>& SignedOut() override { return signedOut_; }
  platform::core::Event<platform::core::EventArgs>& SignedIn() override { return signedIn_; }
  platform::core::Event<DeferralEventArgs>& WorkspaceEnding() override { return workspaceEnding_; }
  platform::core::Event<platform::core::EventArgs>& WorkspaceEndFailed() override {
    return workspaceEndFailed_;
  }
  platform::core::Event<platform::core::EventArgs>& WorkspaceEnded() override {
    return workspaceEnded_;
  }
  platform::core::Event<DeferralEventArgs>& WorkspaceStarting() override {
    return workspaceStarting_;
  }
  platform::core::Event<platform::core::EventArgs>& WorkspaceStarted() override {
    return workspaceStarted_;
  }

  platform::async::Task<> SignInAsync(std::optional<std::string>,
                                      std::optional<std::string>) override;
  platform::async::Task<> SignOutAsync(bool) override;
  platform::async::Task<> EndWorkspaceAsync(bool) override;
  platform::async::Task<> StartWorkspaceAsync(WorkspaceInfo) override;
  platform::async::Task<> ClearTokenAsync() override;
  platform::async::Task<std::string> GetAccessTokenAsync() override;
  platform::async::Task<> InitializeAsync() override;

 private:
  void Record(std::string call);

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  platform::core::Event<DeferralEventArgs> signingOut_;
  platform::core::Event<platform::core::EventArgs> signOutFailed_;
  platform::core::Event<platform::core::EventArgs> signedOut_;
  platform::core::Event<platform::core::EventArgs> signedIn_;
  platform::core::Event<DeferralEventArgs> workspaceEnding_;
  platform::core::Event<platform::core::EventArgs> workspaceEndFailed_;
  platform::core::Event<platform::core::EventArgs> workspaceEnded_;
  platform::core::Event<DeferralEventArgs> workspaceStarting_;
  platform::core::Event<platform::core::EventArgs> workspaceStarted_;
};

// A rights context whose restore ends when the test says so, with the record the test sets
// before the launch (none unless told).
class HeldCurrentContext final : public ICurrentContextService {
 public:
  ~HeldCurrentContext() override { Restored.TrySetResult(true); }

  platform::async::TaskCompletionSource<bool> Restored;
  std::shared_ptr<const RightsSet> Rights;

  platform::async::Task<bool> Ready() const override { return Restored.GetTask(); }
  std::shared_ptr<const RightsSet> Current() const override { return Rights; }
  platform::core::Event<platform::core::EventArgs>& ContextChanged() override { return changed_; }
  platform::async::Task<> SetContextAsync(RightsSet) override;
  bool HasRight(int32_t) const override { return false; }
  bool HasFeature(int32_t) const override { return false; }

 private:
  platform::core::Event<platform::core::EventArgs> changed_;
};

// Keeps every event it is sent.
class RecordingTelemetry final : public TelemetryService {
 public:
  struct Sent {
    std::string Name;
    platform::telemetry::TelemetryProperties Properties;
  };

  void TrackEvent(std::string name, platform::telemetry::TelemetryProperties properties) override;
  std::vector<Sent> Events() const;
  // Those with the name; the pages send their own.
  std::vector<Sent> Events(std::string_view name) const;

 private:
  mutable std::mutex mutex_;
  std::vector<Sent> events_;
};

}  // namespace velkaro::testing
