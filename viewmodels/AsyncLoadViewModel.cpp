/*
 * Restores stored credentials, signs in with the entered ones and switches the server environment.
 * The constructor builds a command for each and subscribes to its errors, which end in the log or,
 * for a sign-in, in ShowSignInError. UpdateNotice derives the notice from the current environment;
 * it runs during construction, once the environment's initialization has ended, and after each
 * successful selection. The notice is guarded by a mutex and announced outside the lock.
 */
#include "viewmodels/AsyncLoadViewModel.h"

#include <utility>

#include "platform/async/Detach.h"
#include "platform/core/Error.h"
#include "platform/core/Text.h"
#include "platform/locator/Locator.h"
#include "platform/net/ApiError.h"
#include "platform/rx/ICommand.h"
#include "platform/rx/Map.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/TaskObservables.h"
#include "platform/rx/WhenAny.h"
#include "resources/TextResourceSet3.h"
#include "server/IShellStateService.h"
#include "settings/ApiEnvironmentService.h"
#include "settings/IApiEnvironmentService.h"
#include "util/SharedHelpers.h"
#include "util/ShowErrorAlert.h"
#include "viewmodels/RequiredService.h"

namespace velkaro {

using platform::rx::ReactiveCommand;

namespace {

std::shared_ptr<platform::locator::Logger> AsyncLoadLog() {
  return platform::locator::Locator::Current().GetLogger<AsyncLoadViewModel>();
}

// Only the server's own refusal of the credentials stays silent; a refusal wrapped by the sign-in
// is a wrong password, which the user must hear of.
bool IsBareRefusal(std::exception_ptr error) {
  // Rethrowing is how the type inside an exception_ptr is found. An ApiError with status 401 gives
  // true and one with 500 gives false; an exception of another type gives false even if a 401
  // caused it.
  try {
    std::rethrow_exception(error);
  } catch (const platform::net::ApiError& apiError) {
    return apiError.StatusCode() == 401;
  } catch (...) {
    return false;
  }
}

}  // namespace

AsyncLoadViewModel::AsyncLoadViewModel()
    : AsyncLoadViewModel(RequiredService<IShellStateService>("shell state service"),
                         RequiredService<IApiEnvironmentService>("environment service")) {}

// The selection lambda copies environment before environment_, declared after the commands, takes
// it by move; the order of those members matters.
AsyncLoadViewModel::AsyncLoadViewModel(const std::shared_ptr<IShellStateService>& shell,
                                       std::shared_ptr<IApiEnvironmentService> environment)
    : Title(this, "Title", TextResourceSet3::SignInCaption().value_or("")),
      RestoreCommand(ReactiveCommand<>::Create([this, shell] {
        try {
          UserName.Set(shell->UserName());
          Password.Set(shell->Password());
        } catch (...) {
          // If reading the password throws, the user name set just before stays, while any older
          // password is cleared. The rethrow carries the error on to the command's error stream.
          Password.Set(std::string());
          throw;
        }
      })),
      SignInCommand(ReactiveCommand<>::Create(
          [this, shell] { return shell->SignInAsync(UserName.Get(), Password.Get()); },
          {.CanExecute =
               platform::rx::WhenAny(UserName, Password) | platform::rx::Map([](const auto& texts) {
                 // Judged again when either text changes, so a user name without a password keeps
                 // the command disabled.
                 return !platform::core::IsBlank(texts.first) &&
                        !platform::core::IsBlank(texts.second);
               })})),
      SelectEnvironmentCommand(ReactiveCommand<ApiEnvironment>::Create(
          [environment](const ApiEnvironment& entry) { environment->Select(entry.BaseUrl); })),
      environment_(std::move(environment)) {
  DefineProperty<std::optional<std::string>>(
      "Notice", [this] { return Notice(); },
      [this](std::optional<std::string> notice) { SetNotice(std::move(notice)); });
  // Derived from the notice, so it has a getter only; SetNotice announces it.
  DefineProperty<bool>("HasNotice", [this] { return HasNotice(); });
  DefineProperty<std::vector<ApiEnvironment>>("Environments", [] { return Environments(); });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("RestoreCommand",
                                                          [this] { return RestoreCommand; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("SignInCommand",
                                                          [this] { return SignInCommand; });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>(
      "SelectEnvironmentCommand", [this] { return SelectEnvironmentCommand; });

  // The error alone: its text never holds the credentials.
  restoreErrors_ = RestoreCommand->Errors().Subscribe([](std::exception_ptr error) {
    AsyncLoadLog()->Error(error, "The stored credentials could not be read.");
  });
  signInErrors_ = SignInCommand->Errors().Subscribe([](std::exception_ptr error) {
    // An error callback cannot await, so the task is detached. ShowSignInError is static and does
    // not depend on this view model still existing.
    platform::async::Detach(ShowSignInError(error), "AsyncLoadViewModel");
  });
  selectErrors_ = SelectEnvironmentCommand->Errors().Subscribe([](std::exception_ptr error) {
    AsyncLoadLog()->Error(error, "The environment could not be changed.");
  });
  // Results arrive on the main thread.
  selected_ = SelectEnvironmentCommand->Results().Subscribe([this](auto) { UpdateNotice(); });

  // Gives the page a notice from the start if the environment is already known.
  UpdateNotice();
  // The stored choice may not be restored yet; ask again once it is.
  restored_ =
      (platform::rx::FromTask(environment_->InitializationTask()) |
       platform::rx::ObserveOn(platform::rx::Schedulers::MainThread()))
          .Subscribe([this](bool) { UpdateNotice(); },
                     [](std::exception_ptr error) {
                       AsyncLoadLog()->Error(error, "The environment could not be restored.");
                     });
}

std::optional<std::string> AsyncLoadViewModel::Notice() const {
  std::lock_guard lock(mutex_);
  return notice_;
}

void AsyncLoadViewModel::SetNotice(std::optional<std::string> notice) {
  RaiseChanging("Notice");
  RaiseChanging("HasNotice");
  {
    // The lock covers the assignment alone. A listener that reads Notice while it is being
    // announced would otherwise lock the same mutex twice on one thread.
    std::lock_guard lock(mutex_);
    notice_ = std::move(notice);
  }
  RaiseChanged("Notice");
  RaiseChanged("HasNotice");
}

const std::vector<ApiEnvironment>& AsyncLoadViewModel::Environments() {
  return ApiEnvironmentService::Environments();
}

void AsyncLoadViewModel::UpdateNotice() {
  // Read once, so the check and the comparison see the same value. An unknown environment skips
  // the comparison; a known one relies on Environments having at least one entry.
  const std::optional<std::string> current = environment_->CurrentBaseUrl();
  const bool other = current && *current != Environments().front().BaseUrl;
  SetNotice(other ? TextResourceSet3::TestEnvironmentText() : std::nullopt);
}

// The error is taken by value, which keeps the exception alive while the alert is awaited.
platform::async::Task<> AsyncLoadViewModel::ShowSignInError(std::exception_ptr error) {
  // Now, with its causes: the alert may wait long, and a refusal shows none.
  AsyncLoadLog()->Warn(error, SignInFailedLogText);
  if (IsBareRefusal(error)) co_return;
  co_await ShowErrorAlertOnMainPage();
  // The handler gets the error only after the alert task has finished, and not at all if that task
  // throws.
  SharedHelpers::HandleError(error);
}

}  // namespace velkaro
