/*
 * Binds three account commands to calls on the shell state service and gives each its failure
 * handling. An error comes back through the handler of the command that ran, which reports it
 * first. A failed SecondCommand can lead to a question on the main page; a yes there runs
 * LocalSignOutCommand, whose own failure ends in an alert.
 */
#include "viewmodels/TwoCommandViewModel.h"

#include <exception>
#include <utility>

#include "platform/async/Detach.h"
#include "platform/core/Error.h"
#include "platform/locator/Locator.h"
#include "platform/rx/ICommand.h"
#include "platform/ui/Application.h"
#include "platform/ui/Page.h"
#include "resources/TextResourceSet1.h"
#include "server/IShellStateService.h"
#include "util/SharedHelpers.h"
#include "util/ShowErrorAlert.h"

namespace velkaro {

using platform::rx::ReactiveCommand;

namespace {

// Throws instead of returning null, so the constructor that receives the result can dereference
// it.
std::shared_ptr<IShellStateService> ShellState() {
  auto shell = platform::locator::Locator::Current().GetService<IShellStateService>();
  if (!shell) throw platform::core::InvalidOperationError("No shell state service is registered.");
  return shell;
}

// The member pointer picks the service call and skipHandlers is its argument. The command's
// function shares ownership of the service, which therefore lives at least as long as that
// function.
std::shared_ptr<ReactiveCommand<>> ShellCommand(
    std::shared_ptr<IShellStateService> shell,
    platform::async::Task<> (IShellStateService::*call)(bool), bool skipHandlers) {
  return ReactiveCommand<>::Create(
      [shell = std::move(shell), call, skipHandlers] { return (*shell.*call)(skipHandlers); });
}

}  // namespace

// The service is resolved before any member is initialised, so without a registration no command
// is made.
TwoCommandViewModel::TwoCommandViewModel() : TwoCommandViewModel(ShellState()) {}

TwoCommandViewModel::TwoCommandViewModel(const std::shared_ptr<IShellStateService>& shell)
    : FirstCommand(ShellCommand(shell, &IShellStateService::EndWorkspaceAsync, false)),
      SecondCommand(ShellCommand(shell, &IShellStateService::SignOutAsync, false)),
      LocalSignOutCommand(ShellCommand(shell, &IShellStateService::SignOutAsync, true)) {
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("FirstCommand",
                                                          [this] { return FirstCommand; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("SecondCommand",
                                                          [this] { return SecondCommand; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("LocalSignOutCommand",
                                                          [this] { return LocalSignOutCommand; });
  const std::optional<WorkspaceInfo> workspace = shell->Workspace();
  DisplayName.Set(workspace ? workspace->DisplayName : std::nullopt);

  // The handlers stay while their commands run: a sign-out ends the workspace first, and the start
  // page that follows replaces the menu and this view model before the credentials go.
  FirstCommand->HandleErrors(&SharedHelpers::HandleError);
  // Captures the local command and not this, because the handler and the offer it starts may
  // outlast the view model.
  SecondCommand->HandleErrors([localSignOut = LocalSignOutCommand](std::exception_ptr error) {
    SharedHelpers::HandleError(error);
    // A refused user is on the way to the sign-in page already.
    if (SharedHelpers::IsRefusedUser(error)) return;
    platform::async::Detach(OfferLocalSignOutAsync(localSignOut), "TwoCommandViewModel");
  });
  // Nothing is left to offer: the user, still signed in, is told.
  LocalSignOutCommand->HandleErrors([](std::exception_ptr error) {
    SharedHelpers::HandleError(error);
    platform::async::Detach(ShowErrorAlertOnMainPage(), "TwoCommandViewModel");
  });
}

platform::async::Task<> TwoCommandViewModel::OfferLocalSignOutAsync(
    std::shared_ptr<ReactiveCommand<>> localSignOut) {
  // Without an application or a main page there is nowhere to ask, so the offer is dropped.
  auto* application = platform::ui::Application::Current();
  if (application == nullptr || !application->MainPage()) co_return;
  // The shared pointer keeps the page alive across the await, even if the main page is replaced
  // while the alert is open.
  const std::shared_ptr<platform::ui::Page> page = application->MainPage();
  const bool accepted =
      co_await page->DisplayAlert(TextResourceSet1::LocalSignOutTitleText().value_or(""),
                                  TextResourceSet1::LocalSignOutMessageText().value_or(""),
                                  TextResourceSet1::LocalSignOutAcceptText().value_or(""),
                                  TextResourceSet1::CancelText().value_or(""));
  // Launched without being awaited: a failure goes to the command's own handler, set in the
  // constructor, not to this coroutine.
  if (accepted) localSignOut->Execute().Launch();
}

}  // namespace velkaro
