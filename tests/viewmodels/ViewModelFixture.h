#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/TimeSpan.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogRecord.h"
#include "platform/rx/ICommand.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/TextMappedRecord.h"
#include "tests/support/FakeServerApi.h"
#include "tests/support/FakeServerApiClientProvider.h"

namespace velkaro::test {

// An entity as its page hands it on, of a subject unless told otherwise.
std::shared_ptr<const MainEntityRecord> MakeEntity(int32_t number,
                                                   std::optional<int64_t> subjectId = 77);
std::shared_ptr<const TextMappedRecord> MakeSubject(int64_t id);

// What the view model tests share: a scripted server behind the client provider in the
// locator, the log lines, and the main loop pumped until the view models have settled.
class ViewModelFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pumps the main loop until none of the commands runs and nothing is queued; fails the test
  // when that takes more than a few seconds.
  static void Settle(std::initializer_list<std::shared_ptr<platform::rx::ICommand>> commands);
  // Pumps the main loop until the condition holds; fails the test when it takes too long.
  static void RunUntil(const std::function<bool()>& condition);

  // A new number at each call, so that the records a test makes have keys of their own.
  static int32_t UniqueNumber();

  // The calls of that operation the server got.
  std::vector<testing::FakeServerApi::Call> CallsOf(const std::string& operation) const;
  // The view models' lines at error level, in order; the shared error handler's are left out.
  std::vector<platform::locator::LogRecord> ErrorLines() const;
  // How often the shared error handler ran: it logs one line per failure, or switches to the
  // sign-in page, which this test program has not, and logs that.
  int HandledErrors() const;

  std::shared_ptr<platform::locator::CapturingSink> logs =
      std::make_shared<platform::locator::CapturingSink>();
  std::shared_ptr<testing::FakeServerApi> api = std::make_shared<testing::FakeServerApi>();
  std::shared_ptr<testing::FakeServerApiClientProvider> provider =
      std::make_shared<testing::FakeServerApiClientProvider>(api);
};

}  // namespace velkaro::test
