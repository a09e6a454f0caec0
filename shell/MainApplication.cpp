/*
 * Carries the app from the loading page to its first real screen and swaps the main page
 * afterwards. The constructor prepares services, resources and the loading page; Create then waits
 * for both restore tasks and launches StartupFlow, which hooks the shell state's events and picks
 * a page. Page changes from the start-up and from the events pass through PostSwitch to the main
 * thread and end in ReplaceMainPage. The counter screenChanges_ links the two: it tells a root
 * page request that waited for a synchronisation whether an event has overtaken it.
 */
#include "shell/MainApplication.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "pages/CellListPage.h"
#include "pages/LoadingPage.h"
#include "pages/LoginPage.h"
#include "pages/RootFlyoutPage.h"
#include "platform/async/Detach.h"
#include "platform/async/MainLoop.h"
#include "platform/async/Task.h"
#include "platform/core/Color.h"
#include "platform/dialogs/DialogService.h"
#include "platform/locator/Locator.h"
#include "platform/rx/TaskObservables.h"
#include "platform/ui/Button.h"
#include "platform/ui/IDisposable.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/Style.h"
#include "resources/TextResourceSet3.h"
#include "server/ICurrentContextService.h"
#include "server/IShellStateService.h"
#include "server/SyncCoordinator.h"
#include "shell/ServiceRegistry.h"
#include "util/InverseBooleanConverter.h"
#include "util/SharedHelpers.h"
#include "util/TelemetryService.h"

namespace velkaro {

namespace {

using platform::async::Task;
using platform::locator::Locator;

std::shared_ptr<platform::locator::Logger> ApplicationLog() {
  return Locator::Current().GetLogger<MainApplication>();
}

// Completes off the main thread once both tasks have ended, whatever their outcome: a restore
// that fails must not keep the app on the loading page.
Task<> BothEnded(Task<bool> shellReady, Task<bool> contextReady) {
  // Each wait has its own try block, so a failed shell state does not skip the wait for the
  // context.
  try {
    co_await shellReady.ResumeOffMain();
  } catch (...) {
    ApplicationLog()->Warn(std::current_exception(), "Restoring the sign-in state failed.");
  }
  try {
    co_await contextReady.ResumeOffMain();
  } catch (...) {
    ApplicationLog()->Warn(std::current_exception(), "Restoring the current context failed.");
  }
}

std::shared_ptr<SyncCoordinator> Coordinator() {
  return Locator::Current().GetRequiredService<SyncCoordinator>();
}

// One synchronisation, awaited; a failure hides the busy overlay and is what it completes with,
// null after a success.
Task<std::exception_ptr> AwaitSync() {
  // The failure is returned as a value, not thrown, so that SyncAndShowRoot can tell the app's end
  // from an ordinary failure and still show the root page after the latter.
  std::exception_ptr failure;
  try {
    static_cast<void>(co_await Coordinator()->SyncCommand()->Execute().Start().ResumeOffMain());
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    ApplicationLog()->Warn(failure, "The synchronisation failed; going on without it.");
    platform::dialogs::DialogService::Instance().HideLoading();
  }
  co_return failure;
}

// The four button styles come from here and differ only in the background: SlateGray for the side
// keys, SteelBlue for the other three.
platform::ui::Style ButtonStyle(const char* background) {
  return platform::ui::Style::For<platform::ui::Button>(
      {{&platform::ui::VisualElement::BackgroundColorProperty,
        platform::core::Color::Named(background)},
       {&platform::ui::Button::TextColorProperty, platform::core::Color::Named("White")},
       // Square buttons; the toolkit's default is its own rounding.
       {&platform::ui::Button::CornerRadiusProperty, 0}});
}

}  // namespace

std::shared_ptr<MainApplication> MainApplication::Create() {
  // The constructor is private, which rules out make_shared.
  std::shared_ptr<MainApplication> application(new MainApplication());
  std::weak_ptr<MainApplication> weak = application;
  // Subscribed here and not in the constructor, because a weak pointer needs a shared_ptr that
  // already owns the object. A strong capture would let the object's own member keep it alive.
  application->readiness_ =
      platform::rx::FromTask(
          BothEnded(application->shellState_->Ready(), application->contextService_->Ready()))
          .Subscribe([weak](const platform::rx::Unit&) {
            if (auto self = weak.lock()) {
              // The flow takes the strong pointer, so the object lives at least until the first
              // screen has been requested.
              platform::async::Detach(StartupFlow(std::move(self)), "StartupFlow");
            }
          });
  return application;
}

// The member order in the class matters: the command's handler copies the pending-action subject,
// which must therefore be declared before the command. The stopwatch starts here, so the reported
// start-up time includes the service registration and the wait for the restore.
MainApplication::MainApplication()
    : startupStopwatch_(platform::core::Stopwatch::StartNew()),
      notificationActionCommand_(ActionCommand::Create(
          [pending = pendingNotificationAction_](const std::optional<std::string>& target) {
            if (target) pending.OnNext(target);
          })) {
  // Must come before the two lookups, which fail for a service that is not registered.
  ServiceRegistry::Instance().RegisterServices();
  shellState_ = Locator::Current().GetRequiredService<IShellStateService>();
  contextService_ = Locator::Current().GetRequiredService<ICurrentContextService>();
  BuildResources();
  auto loading = LoadingPage::Create();
  loading->SetMessage(TextResourceSet3::ChartWaitingText().value_or(std::string()));
  SetMainPage(loading);
}

MainApplication::~MainApplication() = default;

void MainApplication::BuildResources() {
  Resources().Add(std::string(InverseBooleanConverterKey),
                  std::make_shared<InverseBooleanConverter>());
  Resources().Add(std::string(ConfirmButtonStyle),
                  std::make_shared<const platform::ui::Style>(ButtonStyle("SteelBlue")));
  Resources().Add(std::string(SideKeyButtonStyle),
                  std::make_shared<const platform::ui::Style>(ButtonStyle("SlateGray")));
  Resources().Add(std::string(CancelButtonStyle),
                  std::make_shared<const platform::ui::Style>(ButtonStyle("SteelBlue")));
  Resources().Add(std::string(KeyButtonStyle),
                  std::make_shared<const platform::ui::Style>(ButtonStyle("SteelBlue")));
}

Task<> MainApplication::StartupFlow(std::shared_ptr<MainApplication> self) {
  try {
    // Hooked before the state is read, so that a change arriving while the first page is being
    // chosen is not missed.
    self->HookShellState();
    // The order decides: an open workspace wins over stored credentials, and only with neither
    // does the login page come up.
    if (self->shellState_->HasWorkspace()) {
      co_await SyncAndShowRoot(self).ResumeOffMain();
      // Sent after the await, so the time for the root page includes a synchronisation that had to
      // be waited for.
      self->StartupTelemetry(RootPageName);
    } else if (self->shellState_->HasCredentials()) {
      self->PostSwitch(&MainApplication::ShowStartPage);
      self->StartupTelemetry(StartPageName);
    } else {
      self->PostSwitch(&MainApplication::ShowSecondStartPage);
      self->StartupTelemetry(SecondStartPageName);
    }
  } catch (...) {
    ApplicationLog()->Warn(std::current_exception(), "The start-up did not finish.");
  }
}

Task<> MainApplication::SyncAndShowRoot(std::weak_ptr<MainApplication> weak) {
  bool hasRights = false;
  std::uint64_t changes = 0;
  // The strong pointer ends with this block, so this coroutine does not itself keep the
  // application alive during a long synchronisation. The count is read before any wait and so
  // marks the state the request started from.
  if (const auto self = weak.lock()) {
    hasRights = self->contextService_->Current() != nullptr;
    changes = self->screenChanges_;
  }
  // The root page needs the rights the synchronisation brings. A second root page would throw
  // away whatever the user opened on the first.
  std::exception_ptr failure;
  if (hasRights) {
    // Nothing is awaited here, so failure stays null and the root page is requested right away.
    Coordinator()->SyncCommand()->Execute().Launch();
  } else {
    failure = co_await AwaitSync().ResumeOffMain();
  }
  // The app that ends starts no page: a root page now would only load what the end refuses.
  if (SharedHelpers::ComesFromTheAppsEnd(failure)) {
    ApplicationLog()->Info("The root page is not shown, as the app is ending.");
    co_return;
  }
  // Reached after an ordinary failure too: the root page then opens without fresh data.
  if (const auto self = weak.lock()) self->PostSwitch(&MainApplication::ShowRootPage, changes);
}

void MainApplication::HookShellState() {
  std::weak_ptr<MainApplication> weak = weak_from_this();
  // Makes the handler for one screen. It raises the count before it queues the switch, so a root
  // page request still waiting with the older count is dropped.
  const auto post = [weak](void (MainApplication::*show)()) {
    return [weak, show](const platform::core::EventArgs&) {
      if (auto self = weak.lock()) {
        ++self->screenChanges_;
        self->PostSwitch(show);
      }
    };
  };
  signedIn_ = shellState_->SignedIn().Subscribe(post(&MainApplication::ShowStartPage));
  workspaceStarted_ =
      shellState_->WorkspaceStarted().Subscribe([weak](const platform::core::EventArgs&) {
        // Counted before SyncAndShowRoot reads the counter, so the event does not cancel its own
        // root page. If the start-up took 0 and this event makes it 1, the start-up's request is
        // dropped and the one holding 1 goes through, which leaves a single root page.
        if (auto self = weak.lock()) ++self->screenChanges_;
        platform::async::Detach(SyncAndShowRoot(weak), "WorkspaceStarted");
      });
  signedOut_ = shellState_->SignedOut().Subscribe(post(&MainApplication::ShowSecondStartPage));
  workspaceEnded_ = shellState_->WorkspaceEnded().Subscribe(post(&MainApplication::ShowStartPage));
}

void MainApplication::PostSwitch(void (MainApplication::*show)(),
                                 std::optional<std::uint64_t> unlessChangedSince) {
  // Checked on the main thread: a change counted before it has queued its own switch after it.
  platform::async::MainLoop::Instance().Post([weak = weak_from_this(), show, unlessChangedSince] {
    const auto self = weak.lock();
    // Without a count the switch depends only on the application still being there.
    if (!self || (unlessChangedSince && self->screenChanges_ != *unlessChangedSince)) return;
    (self.get()->*show)();
  });
}

void MainApplication::StartupTelemetry(std::string_view pageName) {
  // Stopped first, so that finding the telemetry service does not add to the time.
  startupStopwatch_.Stop();
  Locator::Current().GetRequiredService<TelemetryService>()->TrackEvent(
      std::string(StartupEventName),
      {{std::string(StartupPageKey), std::string(pageName)},
       {std::string(StartupMillisecondsKey),
        fmt::format("{}", startupStopwatch_.ElapsedMilliseconds())}});
}

void MainApplication::ShowStartPage() {
  ReplaceMainPage(std::make_shared<platform::ui::NavigationPage>(CellListPage::Create()));
}

void MainApplication::ShowSecondStartPage() {
  ReplaceMainPage(std::make_shared<platform::ui::NavigationPage>(LoginPage::Create()));
}

void MainApplication::ShowRootPage() { ReplaceMainPage(RootFlyoutPage::Create(contextService_)); }

// The page that leaves is disposed once it is off the screen, so none of its pages and
// connections outlives it.
void MainApplication::ReplaceMainPage(std::shared_ptr<platform::ui::Page> page) {
  // This pointer keeps the old page alive across the switch; otherwise SetMainPage could release
  // the last reference before the page is disposed.
  const std::shared_ptr<platform::ui::Page> previous = MainPage();
  SetMainPage(std::move(page));
  platform::ui::DisposeIfDisposable(previous.get());
}

void MainApplication::CleanUp() { platform::ui::DisposeIfDisposable(MainPage().get()); }

}  // namespace velkaro
