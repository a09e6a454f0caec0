#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/Task.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"

namespace velkaro {

class IShellStateService;

// The flyout menu's account actions and the name of the open workspace, read once.
class TwoCommandViewModel final : public platform::rx::NotifyingObject {
 public:
  // Needs a registered IShellStateService.
  TwoCommandViewModel();

  // None without an open workspace.
  platform::rx::Property<std::optional<std::string>> DisplayName{this, "DisplayName"};
  // Ends the workspace, with its handlers.
  const std::shared_ptr<platform::rx::ReactiveCommand<>> FirstCommand;
  // Signs out, with its handlers. When that fails for another reason than a refused user (the
  // server unreachable for the handlers' work, the store), the user is offered the local sign-out,
  // also when the view model is gone by then.
  const std::shared_ptr<platform::rx::ReactiveCommand<>> SecondCommand;
  // Signs out on this device only: no handlers, so no server is needed. A failure shows the error
  // alert on the main page.
  const std::shared_ptr<platform::rx::ReactiveCommand<>> LocalSignOutCommand;

 private:
  explicit TwoCommandViewModel(const std::shared_ptr<IShellStateService>& shell);

  // Asks on the main page whether to sign out on this device only, and does it on yes.
  static platform::async::Task<> OfferLocalSignOutAsync(
      std::shared_ptr<platform::rx::ReactiveCommand<>> localSignOut);
};

}  // namespace velkaro
