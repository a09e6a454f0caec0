#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/locator/Logger.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/Property.h"
#include "platform/rx/ReactiveCommand.h"
#include "platform/rx/Unit.h"
#include "server/IServerApi.h"

namespace velkaro {

// What the two event key view models share: a submission changes the event key of one entity on
// the server, then in its local row, and ends with Succeeded true; a failure ends with false and
// ErrorText set before, to the server's message or the generic one. The local row is the one of
// the number sent, and takes the key sent, whatever the inputs became meanwhile.
class EventKeyViewModel : public platform::rx::NotifyingObject {
 public:
  // What a submission sent: the entity's number and KeyText as it started.
  struct Submission {
    int32_t Number = 0;
    std::optional<std::string> Key;
  };
  using Command = platform::rx::ReactiveCommand<platform::rx::Unit, Submission>;
  using FailureHandler = std::function<void(std::exception_ptr)>;

  static constexpr std::string_view LocalUpdateErrorText =
      "The event key of the local record could not be changed.";
  static constexpr std::string_view ServerErrorText =
      "The server refused the event key change without a message.";
  static constexpr std::string_view OtherErrorText = "The event key could not be changed.";

  platform::rx::Property<std::string> Title{this, "Title"};
  platform::rx::Property<std::string> Icon{this, "Icon"};
  // Kept for the page; nothing here reads it.
  platform::rx::Property<std::optional<int32_t>> SelectedValue{this, "SelectedValue"};
  platform::rx::Property<std::optional<std::string>> KeyText{this, "KeyText"};
  // None while no submission has ended or one runs; then whether it succeeded.
  platform::rx::Property<std::optional<bool>> Succeeded{this, "Succeeded"};

  // The number of the entity to change, the key of its local row. Not announced.
  int32_t EntityNumber() const { return entityNumber_; }
  void SetEntityNumber(int32_t value) { entityNumber_ = value; }
  // The message after a failure; cleared when a submission starts. Not announced.
  std::optional<std::string> ErrorText() const;

  const std::shared_ptr<Command>& SubmitCommand() const { return submit_; }
  // A new callable that handles a failure as a failed submission does, while this lives.
  FailureHandler SubmitFailedHandler() const;

 protected:
  explicit EventKeyViewModel(std::string title);

  // Creates the command and its handlers. Called once, by the derived class's Create.
  void Connect(const std::shared_ptr<EventKeyViewModel>& self);

  // The server operation, whose reply is not read; the returned task must not need this object.
  virtual platform::async::Task<KeyedIntRecordB> Send(const std::shared_ptr<IServerApi>& api,
                                                      int32_t number,
                                                      std::optional<std::string> key) const = 0;
  // What the local row's event key becomes after the key sent.
  virtual std::optional<std::string> LocalKey(std::optional<std::string> sent) const = 0;

 private:
  static platform::async::Task<Submission> Submit(std::weak_ptr<EventKeyViewModel> weak);
  void SetErrorText(std::optional<std::string> value);
  void OnSubmitted(const Submission& submission);
  void OnSubmitFailed(std::exception_ptr error);
  void UpdateLocalRecord(const Submission& submission);

  const std::shared_ptr<platform::locator::Logger> log_;
  std::atomic<int32_t> entityNumber_{0};
  mutable std::mutex mutex_;
  std::optional<std::string> errorText_;
  std::weak_ptr<EventKeyViewModel> self_;
  std::shared_ptr<Command> submit_;
  std::vector<platform::core::Connection> connections_;
};

}  // namespace velkaro
