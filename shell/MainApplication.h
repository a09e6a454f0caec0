#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/core/Stopwatch.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/ui/Application.h"
#include "platform/ui/Page.h"
#include "util/INotificationTargetSource.h"

namespace velkaro {

class ICurrentContextService;
class IShellStateService;

// The app's application object. It shows the loading page at once; once the sign-in state and
// the rights context have been restored it chooses the first real screen and from then on
// switches the main page as the user signs in or out and opens or closes a workspace. Every
// switch is posted to the main thread and makes a new page; a replaced page that holds resources is
// disposed. Notification actions reach the pages through it.
class MainApplication final : public platform::ui::Application,
                              public INotificationTargetSource,
                              public std::enable_shared_from_this<MainApplication> {
 public:
  using ActionCommand = platform::rx::ReactiveCommand<std::optional<std::string>>;

  // The first screen's name in the start-up telemetry event.
  static constexpr std::string_view RootPageName = "RootFlyoutPage";
  static constexpr std::string_view StartPageName = "CellListPage";
  static constexpr std::string_view SecondStartPageName = "LoginPage";
  static constexpr std::string_view StartupEventName = "AppStartupCompleted";
  static constexpr std::string_view StartupPageKey = "Page";
  static constexpr std::string_view StartupMillisecondsKey = "StartupMilliseconds";

  // The application styles, in this order; the second has the other background.
  static constexpr std::string_view ConfirmButtonStyle = "ConfirmButtonStyle";
  static constexpr std::string_view SideKeyButtonStyle = "SideKeyButtonStyle";
  static constexpr std::string_view CancelButtonStyle = "CancelButtonStyle";
  static constexpr std::string_view KeyButtonStyle = "KeyButtonStyle";
  static constexpr std::string_view InverseBooleanConverterKey = "InverseBooleanConverter";

  // Registers the services (at once when the launch has done so), resolves the shell state and
  // the current context, shows the loading page and starts the first-screen choice, which runs
  // once both have been restored, whatever the outcome. Main thread only; a service that is not
  // registered fails it.
  static std::shared_ptr<MainApplication> Create();
  ~MainApplication() override;

  // Executed with an in-app target by the notification routing: the target is published on
  // PendingNotificationAction; none publishes nothing. It cannot fail.
  const std::shared_ptr<ActionCommand>& NotificationActionCommand() const {
    return notificationActionCommand_;
  }
  // Made with none.
  const platform::rx::BehaviorSubject<std::optional<std::string>>& PendingNotificationAction()
      const override {
    return pendingNotificationAction_;
  }

  // The screen switches; main thread only. The root page reads the current context's rights.
  void ShowStartPage();
  void ShowSecondStartPage();
  void ShowRootPage();

  // Disposes a main page that holds resources.
  void CleanUp() override;

 private:
  MainApplication();

  void BuildResources();
  // Runs once; completes once the first screen has been requested.
  static platform::async::Task<> StartupFlow(std::shared_ptr<MainApplication> self);
  // An open workspace shows the root page once: at once when the rights are there, and the
  // synchronisation then only refreshes its data; otherwise once the synchronisation that brings
  // them has ended, unless the shell state has changed the screen meanwhile.
  static platform::async::Task<> SyncAndShowRoot(std::weak_ptr<MainApplication> weak);
  void HookShellState();
  // Queues the switch on the main thread; with a count of screen changes, only while no change
  // of the shell state has come since it was taken.
  void PostSwitch(void (MainApplication::*show)(),
                  std::optional<std::uint64_t> unlessChangedSince = std::nullopt);
  // Shows the page and disposes the main page it replaces when that holds resources.
  void ReplaceMainPage(std::shared_ptr<platform::ui::Page> page);
  void StartupTelemetry(std::string_view pageName);

  platform::rx::BehaviorSubject<std::optional<std::string>> pendingNotificationAction_{
      std::nullopt};
  platform::core::Stopwatch startupStopwatch_;
  std::shared_ptr<IShellStateService> shellState_;
  std::shared_ptr<ICurrentContextService> contextService_;
  // The shell state's screen changes so far: sign-ins, sign-outs, workspaces started and ended.
  std::atomic<std::uint64_t> screenChanges_{0};
  std::shared_ptr<ActionCommand> notificationActionCommand_;
  platform::core::Connection readiness_;
  platform::core::Connection signedIn_;
  platform::core::Connection workspaceStarted_;
  platform::core::Connection signedOut_;
  platform::core::Connection workspaceEnded_;
};

}  // namespace velkaro
