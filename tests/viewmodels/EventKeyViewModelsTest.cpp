/*
 * Submits the two event key view models, one that removes a key and one that assigns it, against a
 * scripted api and a temporary local database. A submission goes to the server first, and only its
 * success changes the row's Ref4. The first test runs a table of server answers through both
 * classes and compares the observed states, the error text, the log and the stored row. The others
 * cover inputs that change while a reply is pending, and the failure handler called by itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Error.h"
#include "platform/net/ApiError.h"
#include "resources/TextResourceSet3.h"
#include "server/database/LocalDatabase.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "tests/viewmodels/ViewModelFixture.h"
#include "viewmodels/AssignEventKeyViewModel.h"
#include "viewmodels/RemoveEventKeyViewModel.h"

namespace velkaro::test {
namespace {

using platform::async::Task;
using Text = std::optional<std::string>;

// A key a query would choke on if it were written into one.
const std::string Key = "K-7'; DROP TABLE MainEntityRecord; --&x=1";

// Wraps a server refusal as a stored exception. The body is passed raw, because the message the
// user sees is read out of its JSON.
std::exception_ptr Refusal(int status, std::string body) {
  return std::make_exception_ptr(platform::net::ApiError(platform::net::HttpMethod::Post,
                                                         "https://server.invalid/velkaro.api/key",
                                                         status, "Refused", {}, std::move(body)));
}

// One server answer with everything it must lead to; each row is run once for removing and once
// for assigning.
struct Outcome {
  const char* Name;
  // The server's answer: none for success.
  std::function<std::exception_ptr()> Failure;
  // Whether a row for the number is put into the local database before submitting.
  bool LocalRow;
  std::optional<bool> Succeeded;
  // None: the generic text.
  std::optional<std::string> ErrorText;
  // When set, the expected text is looked up in the resources during the run and ErrorText is
  // ignored.
  bool GenericText;
  int Handled;
  // The view model's own lines at warning level or above.
  std::vector<std::string> Lines;
};

class EventKeyViewModelsTest : public ViewModelFixture {
 protected:
  void SetUp() override {
    ViewModelFixture::SetUp();
    // The tests write rows through the shared connection, so the database has to be open before
    // any of them starts.
    testing::TemporaryLocalDatabase::EnsureOpen();
    api->On<KeyedIntRecordB, int32_t>("Operation13", [this](int32_t) { return Answer(); });
    api->On<KeyedIntRecordB, int32_t, Text>("Operation16",
                                            [this](int32_t, Text) { return Answer(); });
  }

  // Reads the failure at the moment of the call, so one registered handler serves a whole series
  // of outcomes.
  Task<KeyedIntRecordB> Answer() const {
    if (failure) return Task<KeyedIntRecordB>::FromError(failure);
    return Task<KeyedIntRecordB>::FromResult(KeyedIntRecordB{});
  }

  // Filters by logger name as well as level, so warnings from other components don't disturb the
  // exact comparison.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& record : logs->Records()) {
      if (record.Level >= platform::locator::LogLevel::Warn &&
          record.LoggerName.find("EventKeyViewModel") != std::string::npos) {
        lines.push_back(record.Text);
      }
    }
    return lines;
  }

  // The error for the calls to come; null means that the server accepts.
  std::exception_ptr failure;
};

TEST_F(EventKeyViewModelsTest, EachOutcomeOfBothClasses) {
  // The table follows one rule. A message in the server's reply is shown as it is, neither logged
  // nor handled, whatever the status. A blank or absent one gives the generic text and is logged
  // and handled once. An error that isn't a server reply is logged and handled too, but leaves no
  // text.
  const std::vector<Outcome> outcomes = {
      {"the server and the local row change", {}, true, true, std::nullopt, false, 0, {}},
      {"no local row: logged, and still a success",
       {},
       false,
       true,
       std::nullopt,
       false,
       0,
       {std::string(EventKeyViewModel::LocalUpdateErrorText)}},
      {"the server's message, without the shared handling",
       [] { return Refusal(409, R"({"message":"The key is taken."})"); },
       true,
       false,
       "The key is taken.",
       false,
       0,
       {}},
      {"the server's message on an unauthorized reply, still without a switch to sign-in",
       [] { return Refusal(401, R"({"message":"Not yours."})"); },
       true,
       false,
       "Not yours.",
       false,
       0,
       {}},
      {"a blank message: the generic text, logged and handled",
       [] { return Refusal(400, R"({"message":"  "})"); },
       true,
       false,
       std::nullopt,
       true,
       1,
       {std::string(EventKeyViewModel::ServerErrorText)}},
      {"no message at all",
       [] { return Refusal(500, ""); },
       true,
       false,
       std::nullopt,
       true,
       1,
       {std::string(EventKeyViewModel::ServerErrorText)}},
      {"another error: handled, and no earlier message stays",
       [] {
         // Not an ApiError, so there is no reply to read a message from. The text must be none
         // afterwards, although "earlier" stood there before.
         return std::make_exception_ptr(platform::core::InvalidOperationError("No connection."));
       },
       true,
       false,
       std::nullopt,
       false,
       1,
       {std::string(EventKeyViewModel::OtherErrorText)}},
  };
  const std::vector<std::pair<const char*, std::function<std::shared_ptr<EventKeyViewModel>()>>>
      classes = {{"remove", [] { return RemoveEventKeyViewModel::Create(); }},
                 {"assign", [] { return AssignEventKeyViewModel::Create(); }}};

  for (const auto& [className, create] : classes) {
    const bool assigns = std::string(className) == "assign";
    for (const Outcome& outcome : outcomes) {
      SCOPED_TRACE(std::string(className) + ": " + outcome.Name);
      // A new number for each run keeps rows apart, and it makes the row truly absent where the
      // outcome calls for none.
      const int32_t number = UniqueNumber();
      auto row = *MakeEntity(number);
      row.Ref4 = "old key";
      if (outcome.LocalRow) LocalDatabase::Connection().InsertOrReplace(row);

      const auto model = create();
      // Both inputs are set for both classes; the argument check below shows that removing sends
      // the number alone.
      model->SetEntityNumber(number);
      model->KeyText.Set(Key);
      // An earlier failure leaves its message behind.
      failure = Refusal(409, R"({"message":"earlier"})");
      model->SubmitCommand()->Execute({});
      Settle({model->SubmitCommand()});
      ASSERT_EQ(model->ErrorText(), "earlier");

      std::vector<std::optional<bool>> succeeded;
      std::optional<std::string> textWhenFailed;
      // The subscription delivers the current value at once, so the list starts with the false
      // left by the earlier failure.
      const auto watch = model->Succeeded.Changes().Subscribe([&](std::optional<bool> value) {
        succeeded.push_back(value);
        // Captures the text at the moment of the notification: an observer of a failure must
        // already find the new message, so it has to be set before Succeeded turns false.
        if (value == false) textWhenFailed = model->ErrorText();
      });
      // Drops what the preparing submission may have logged, since Lines reads every record kept.
      logs->Clear();
      const size_t callsBefore = api->Calls().size();
      failure = outcome.Failure ? outcome.Failure() : nullptr;
      model->SubmitCommand()->Execute({});
      // Three values are due: the old false, the reset to none when the submission starts, and the
      // outcome. Without the reset, a second failure in a row couldn't be told from the first.
      RunUntil([&] { return succeeded.size() >= 3; });
      Settle({model->SubmitCommand()});

      EXPECT_EQ(succeeded,
                (std::vector<std::optional<bool>>{false, std::nullopt, outcome.Succeeded}));
      const auto expectedText =
          outcome.GenericText ? TextResourceSet3::GenericErrorText() : outcome.ErrorText;
      EXPECT_EQ(model->ErrorText(), expectedText);
      // After a success textWhenFailed still holds "earlier" from the first value, so it is
      // compared only for failures.
      if (outcome.Succeeded == false) {
        EXPECT_EQ(textWhenFailed, expectedText);
      }
      EXPECT_EQ(HandledErrors(), outcome.Handled);
      EXPECT_EQ(Lines(), outcome.Lines);

      const auto calls = api->Calls();
      ASSERT_EQ(calls.size(), callsBefore + 1);
      EXPECT_EQ(calls.back().Operation, assigns ? "Operation16" : "Operation13");
      const std::vector<std::string> arguments =
          assigns ? std::vector<std::string>{std::to_string(number), Key}
                  : std::vector<std::string>{std::to_string(number)};
      // The key must arrive unchanged, with its quote, semicolon and ampersand.
      EXPECT_EQ(calls.back().Arguments, arguments);
      if (outcome.LocalRow) {
        const auto stored = LocalDatabase::Connection().Get<MainEntityRecord>(number);
        // A success stores the key when assigning and clears it when removing; after a failure the
        // row keeps "old key".
        const Text expectedKey =
            outcome.Succeeded == true ? (assigns ? Text(Key) : std::nullopt) : Text("old key");
        EXPECT_EQ(stored.Ref4, expectedKey);
      }
    }
  }
}

TEST_F(EventKeyViewModelsTest, TheLocalRowTakesWhatTheServerWasSentAlsoWhenTheInputsChanged) {
  platform::async::TaskCompletionSource<KeyedIntRecordB> held;
  // Captures the source by reference, so the handler uses the one assigned in the current turn of
  // the loop.
  api->On<KeyedIntRecordB, int32_t>("Operation13", [&](int32_t) { return held.GetTask(); });
  api->On<KeyedIntRecordB, int32_t, Text>("Operation16",
                                          [&](int32_t, Text) { return held.GetTask(); });
  for (const bool assigns : {false, true}) {
    SCOPED_TRACE(assigns ? "assign" : "remove");
    // A source takes its result once, so the second turn needs a fresh one.
    held = {};
    const int32_t sent = UniqueNumber();
    const int32_t later = UniqueNumber();
    for (const int32_t number : {sent, later}) {
      auto row = *MakeEntity(number);
      row.Ref4 = "old key";
      LocalDatabase::Connection().InsertOrReplace(row);
    }
    std::shared_ptr<EventKeyViewModel> model;
    if (assigns) {
      model = AssignEventKeyViewModel::Create();
    } else {
      model = RemoveEventKeyViewModel::Create();
    }
    model->SetEntityNumber(sent);
    model->KeyText.Set(Key);
    const size_t callsBefore = api->Calls().size();
    model->SubmitCommand()->Execute({});
    // The inputs may change only after the server has been asked; any sooner, and the later number
    // would be the one sent.
    RunUntil([&] { return api->Calls().size() > callsBefore; });
    model->SetEntityNumber(later);
    model->KeyText.Set("later key");
    held.SetResult(KeyedIntRecordB{});
    RunUntil([&] { return model->Succeeded.Get() == true; });

    const auto stored = [](int32_t number) {
      return LocalDatabase::Connection().Get<MainEntityRecord>(number).Ref4;
    };
    // The row written is the one whose number was sent, with the key that was sent. The row of the
    // number entered later stays as it was.
    EXPECT_EQ(stored(sent), assigns ? Text(Key) : std::nullopt);
    EXPECT_EQ(stored(later), Text("old key"));
  }
}

TEST_F(EventKeyViewModelsTest, TheOfferedFailureHandlerActsAsAFailedSubmission) {
  const auto model = RemoveEventKeyViewModel::Create();
  const auto handler = model->SubmitFailedHandler();
  // Called with no submission before it: the handler alone must set both the text and the state.
  handler(Refusal(409, R"({"message":"The key is taken."})"));
  EXPECT_EQ(model->ErrorText(), "The key is taken.");
  EXPECT_EQ(model->Succeeded.Get(), false);
  EXPECT_EQ(model->Title.Get(), TextResourceSet3::SearchListCaption().value_or(""));
}

}  // namespace
}  // namespace velkaro::test
