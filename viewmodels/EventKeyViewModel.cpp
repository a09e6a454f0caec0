/*
 * Submits a changed event key to the server and then repeats the change in the local database. The
 * command runs Submit, which takes a snapshot of the inputs, sends it through the derived class's
 * Send and returns it. The result goes on the main thread to OnSubmitted, an error to
 * OnSubmitFailed, and both end by setting Succeeded. Connect must run before the command is used.
 * The handlers hold the model weakly, so they do nothing once it is gone.
 */
#include "viewmodels/EventKeyViewModel.h"

#include <utility>

#include "platform/core/Locked.h"
#include "platform/core/Text.h"
#include "platform/locator/Locator.h"
#include "platform/net/ApiError.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "resources/TextResourceSet3.h"
#include "server/IServerApiClientProvider.h"
#include "server/database/LocalDatabase.h"
#include "server/records/MainEntityRecord.h"
#include "util/SharedHelpers.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/RequiredService.h"

namespace velkaro {

using platform::async::Task;

namespace {

// The REST client's error, when that is what failed.
std::optional<platform::net::ApiError> ApiErrorOf(const std::exception_ptr& error) {
  // An exception_ptr can be inspected only by rethrowing it, so error must not be null. Other
  // exception types end here as nullopt and do not escape.
  try {
    std::rethrow_exception(error);
  } catch (const platform::net::ApiError& apiError) {
    return apiError;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

EventKeyViewModel::EventKeyViewModel(std::string title)
    : log_(platform::locator::Locator::Current().GetLogger<EventKeyViewModel>()) {
  Title.Set(std::move(title));
  Icon.Set(std::string(IconNames::Default));
  DefineProperty<int32_t>(
      "EntityNumber", [this] { return EntityNumber(); },
      [this](int32_t value) { SetEntityNumber(value); });
  DefineProperty<std::optional<std::string>>("ErrorText", [this] { return ErrorText(); });
  DefineProperty<std::shared_ptr<platform::rx::ICommand>>("SubmitCommand",
                                                          [this] { return submit_; });
}

std::optional<std::string> EventKeyViewModel::ErrorText() const {
  return platform::core::ReadLocked(mutex_, errorText_);
}

void EventKeyViewModel::SetErrorText(std::optional<std::string> value) {
  platform::core::WriteLocked(mutex_, errorText_, std::move(value));
}

EventKeyViewModel::FailureHandler EventKeyViewModel::SubmitFailedHandler() const {
  return [weak = self_](std::exception_ptr error) {
    if (const auto alive = weak.lock()) alive->OnSubmitFailed(std::move(error));
  };
}

// The model owns the command and the connections, so a strong pointer in their callables would
// keep it alive forever. self_ is set first because the callables copy it; a handler made earlier
// would hold an empty pointer and do nothing.
void EventKeyViewModel::Connect(const std::shared_ptr<EventKeyViewModel>& self) {
  self_ = self;
  submit_ = Command::Create([weak = self_] { return Submit(weak); });
  connections_.push_back(
      (submit_->Results() | platform::rx::ObserveOn(platform::rx::Schedulers::MainThread()))
          .Subscribe([weak = self_](const Submission& submission) {
            if (const auto alive = weak.lock()) alive->OnSubmitted(submission);
          }));
  connections_.push_back(submit_->Errors().Subscribe(SubmitFailedHandler()));
}

// Static, with strong pointers only inside the short blocks, so a slow server call does not keep
// the model alive. If the model is gone before Send, nothing is sent.
Task<EventKeyViewModel::Submission> EventKeyViewModel::Submit(
    std::weak_ptr<EventKeyViewModel> weak) {
  Submission submission;
  {
    const auto alive = weak.lock();
    if (!alive) co_return submission;
    alive->Succeeded.Set(std::nullopt);
    // Cleared in both classes, so a failure without a message never shows an earlier one.
    alive->SetErrorText(std::nullopt);
    // The snapshot that is both sent and stored: if the number changes from 5 to 8 during the
    // call, the server and the local row still get the change for 5.
    submission = {alive->EntityNumber(), alive->KeyText.Get()};
  }
  const auto provider = RequiredService<IServerApiClientProvider>("server client provider");
  const std::shared_ptr<IServerApi> api = co_await provider->GetClientAsync();
  // A placeholder that lets the task outlive the block below, so the await happens after the
  // strong pointer is released.
  Task<KeyedIntRecordB> sent = Task<KeyedIntRecordB>::FromResult(KeyedIntRecordB{});
  {
    const auto alive = weak.lock();
    if (!alive) co_return submission;
    sent = alive->Send(api, submission.Number, submission.Key);
  }
  co_await std::move(sent).ResumeOffMain();
  co_return submission;
}

void EventKeyViewModel::OnSubmitted(const Submission& submission) {
  UpdateLocalRecord(submission);
  Succeeded.Set(true);
}

// The server has already accepted the key, so a failed local read or write is only logged and
// Succeeded still becomes true.
void EventKeyViewModel::UpdateLocalRecord(const Submission& submission) {
  try {
    platform::sql::Connection& connection = LocalDatabase::Connection();
    auto row = connection.Get<MainEntityRecord>(submission.Number);
    row.Ref4 = LocalKey(submission.Key);
    connection.Update(row);
  } catch (const std::exception& error) {
    log_->Warn(error, LocalUpdateErrorText);
  }
}

// A server message is shown as it is, without a log entry. A blank one is logged, passed to the
// shared handler and replaced by the generic text. An error of another type leaves ErrorText
// alone.
void EventKeyViewModel::OnSubmitFailed(std::exception_ptr error) {
  if (const auto apiError = ApiErrorOf(error)) {
    std::optional<std::string> message = SharedHelpers::ServerErrorText(*apiError);
    if (platform::core::IsBlank(message)) {
      log_->Error(error, ServerErrorText);
      SharedHelpers::HandleError(error);
      message = TextResourceSet3::GenericErrorText();
    }
    SetErrorText(std::move(message));
  } else {
    log_->Error(error, OtherErrorText);
    SharedHelpers::HandleError(error);
  }
  Succeeded.Set(false);
}

}  // namespace velkaro
