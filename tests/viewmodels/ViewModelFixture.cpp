/*
 * Puts the process-wide services a view model test relies on in place, and lets the test wait for
 * work that ends on the main loop. A test creates its view models after SetUp, starts commands,
 * waits through Settle or RunUntil and only then reads the server's calls or the captured log.
 * Error records fall into two groups without overlap, the shared handler's and the remaining ones,
 * so a test can check each apart.
 */
#include "tests/viewmodels/ViewModelFixture.h"

#include <atomic>
#include <chrono>

#include "platform/core/Clock.h"
#include "platform/core/TimeZone.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "tests/support/MainLoopPump.h"
#include "util/SharedHelpers.h"

namespace velkaro::test {

using platform::locator::Locator;

namespace {

constexpr auto SettleLimit = std::chrono::seconds(20);

// A line of the shared error handler rather than of a view model.
bool IsHandledError(const platform::locator::LogRecord& record) {
  // Matched by text alone, whatever the level, so HandledErrors also counts a matching line logged
  // below error level.
  return record.Text == SharedHelpers::HandleErrorLogText ||
         record.Text == SharedHelpers::SignInSwitchLogText;
}

}  // namespace

void ViewModelFixture::SetUp() {
  platform::locator::LogManager::Instance()->SetSink(logs);
  Locator::Current().RegisterConstant<IServerApiClientProvider>(provider);
}

void ViewModelFixture::TearDown() {
  // Work still queued may log or look up a service, so it runs out before the locator and the sink
  // are taken away.
  testing::PumpUntilQuiet();
  Locator::Current().Reset();
  platform::locator::LogManager::Instance()->SetSink(nullptr);
  // SetUp sets neither clock nor time zone, but a test may, and both would outlive it.
  platform::core::SetCurrentClock(nullptr);
  platform::core::SetLocalTimeZone(nullptr);
}

void ViewModelFixture::Settle(
    std::initializer_list<std::shared_ptr<platform::rx::ICommand>> commands) {
  // An execution's end is posted to the main loop by a pool thread just after it stops counting
  // as running: the commands must be seen done with everything quiet.
  testing::PumpUntilQuiet(
      [&] {
        // A command that cannot execute counts as running, so one disabled for another reason
        // holds the wait until the limit. An empty list leaves only the quiet loop to wait for.
        for (const auto& command : commands) {
          if (!command->CanExecute({})) return false;
        }
        return true;
      },
      SettleLimit);
}

void ViewModelFixture::RunUntil(const std::function<bool()>& condition) {
  // ADD_FAILURE does not leave the test: the caller's next lines still run after a timeout.
  if (!testing::PumpUntil(condition, SettleLimit)) ADD_FAILURE() << "the view model did not settle";
}

int32_t ViewModelFixture::UniqueNumber() {
  // Shared by all tests of the process, so numbers do not start over with each test: the first
  // call gives 1000, the next 1001.
  static std::atomic<int32_t> next{1000};
  return next++;
}

std::shared_ptr<const MainEntityRecord> MakeEntity(int32_t number,
                                                   std::optional<int64_t> subjectId) {
  auto entity = std::make_shared<MainEntityRecord>();
  entity->Number1 = number;
  entity->SubjectId = subjectId;
  return entity;
}

std::shared_ptr<const TextMappedRecord> MakeSubject(int64_t id) {
  auto subject = std::make_shared<TextMappedRecord>();
  subject->Number64 = id;
  return subject;
}

std::vector<testing::FakeServerApi::Call> ViewModelFixture::CallsOf(
    const std::string& operation) const {
  std::vector<testing::FakeServerApi::Call> found;
  for (auto& call : api->Calls()) {
    if (call.Operation == operation) found.push_back(call);
  }
  return found;
}

std::vector<platform::locator::LogRecord> ViewModelFixture::ErrorLines() const {
  std::vector<platform::locator::LogRecord> lines;
  for (auto& record : logs->Records()) {
    if (record.Level == platform::locator::LogLevel::Error && !IsHandledError(record)) {
      lines.push_back(record);
    }
  }
  return lines;
}

int ViewModelFixture::HandledErrors() const {
  int handled = 0;
  for (const auto& record : logs->Records()) {
    if (IsHandledError(record)) ++handled;
  }
  return handled;
}

}  // namespace velkaro::test
