#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "settings/ApiEnvironment.h"

namespace velkaro {

class IApiEnvironmentService;
class IShellStateService;

// The sign-in page's state: the two credentials, a notice while the app talks to another server
// than the first environment, and the choice of the environment. The password is never logged
// or shown.
class AsyncLoadViewModel final : public platform::rx::NotifyingObject {
 public:
  // Needs a registered IShellStateService and IApiEnvironmentService.
  AsyncLoadViewModel();

  platform::rx::Property<std::string> Title;
  platform::rx::Property<std::optional<std::string>> UserName{this, "UserName"};
  platform::rx::Property<std::optional<std::string>> Password{this, "Password"};

  std::optional<std::string> Notice() const;
  bool HasNotice() const { return Notice().has_value(); }
  // Announces Notice and HasNotice, changing then changed, also when the value stays.
  void SetNotice(std::optional<std::string> notice);

  // Reads the stored user name and password; a failed read leaves the password empty.
  const std::shared_ptr<platform::rx::ReactiveCommand<>> RestoreCommand;
  // Can execute while neither text is blank. Every failure is logged at once; one other than a
  // bare refusal (status 401) then shows the error alert once and goes to the error handler.
  const std::shared_ptr<platform::rx::ReactiveCommand<>> SignInCommand;
  static constexpr std::string_view SignInFailedLogText = "Signing in failed.";
  const std::shared_ptr<platform::rx::ReactiveCommand<ApiEnvironment>> SelectEnvironmentCommand;

  static const std::vector<ApiEnvironment>& Environments();

  // The notice when the current environment is known and is not the first one; none otherwise.
  void UpdateNotice();

 private:
  AsyncLoadViewModel(const std::shared_ptr<IShellStateService>& shell,
                     std::shared_ptr<IApiEnvironmentService> environment);

  static platform::async::Task<> ShowSignInError(std::exception_ptr error);

  std::shared_ptr<IApiEnvironmentService> environment_;
  mutable std::mutex mutex_;
  std::optional<std::string> notice_;
  platform::core::Connection restoreErrors_;
  platform::core::Connection signInErrors_;
  platform::core::Connection selectErrors_;
  platform::core::Connection selected_;
  platform::core::Connection restored_;
};

}  // namespace velkaro
