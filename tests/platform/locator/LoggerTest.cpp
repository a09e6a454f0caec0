/*
 * Checks what a log call has become by the time it reaches the sink. The fixture creates a
 * LogManager over a CapturingSink and puts a fixed clock in place, so a test logs through a Logger
 * and reads back the captured LogRecord: time, level, logger name, text, and the error's type,
 * message and causes. Other tests replace the sink under a live logger or log from several threads
 * at once. The last test needs no fixture and checks how a type's name is shortened for use as a
 * logger's name.
 */
#include "platform/locator/Logger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/ErrorCauses.h"
#include "platform/locator/LogManager.h"

namespace platform::locator {
namespace {

// The wall time is constant, so that a record's UtcTicks can be compared for equality.
class FixedClock final : public core::IClock {
 public:
  int64_t UtcNowTicks() const override { return kTicks; }
  core::TimeSpan Monotonic() const override { return core::TimeSpan(); }
  static constexpr int64_t kTicks = 638000000000000000;
};

class LoggerTest : public ::testing::Test {
 protected:
  // The current clock is set outside the fixture object, so TearDown takes the fixed one out
  // again; otherwise it would stay in place for tests that run after this one.
  void SetUp() override { core::SetCurrentClock(std::make_shared<FixedClock>()); }
  void TearDown() override { core::SetCurrentClock(nullptr); }

  // Declared before manager_, because members are initialised in this order and the manager is
  // created from the sink. The test keeps its own pointer to read the records back.
  std::shared_ptr<CapturingSink> sink_ = std::make_shared<CapturingSink>();
  std::shared_ptr<LogManager> manager_ = LogManager::Create(sink_);
};

// One logging call and the fields expected in its record. An empty errorType means that the call
// passes no error, and the expected HasError() is derived from that.
struct LoggedCase {
  std::function<void(const Logger&)> call;
  LogLevel level;
  std::string errorType;
  std::string errorMessage;
};

TEST_F(LoggerTest, EachCallWritesOneRecord) {
  const std::vector<LoggedCase> cases = {
      {[](const Logger& log) { log.Debug("line"); }, LogLevel::Debug, "", ""},
      {[](const Logger& log) { log.Info("line"); }, LogLevel::Info, "", ""},
      {[](const Logger& log) { log.Warn("line"); }, LogLevel::Warn, "", ""},
      {[](const Logger& log) { log.Warn(std::runtime_error("bad"), "line"); }, LogLevel::Warn,
       "std::runtime_error", "bad"},
      {[](const Logger& log) { log.Error(core::KeyNotFoundError("gone"), "line"); },
       LogLevel::Error, "platform::core::KeyNotFoundError", "gone"},
      {[](const Logger& log) {
         log.Warn(std::make_exception_ptr(core::FormatError("odd")), "line");
       },
       LogLevel::Warn, "platform::core::FormatError", "odd"},
      // A thrown object that is no exception still names its type.
      {[](const Logger& log) { log.Error(std::make_exception_ptr(42), "line"); }, LogLevel::Error,
       "int", "int"},
  };
  const auto logger = manager_->GetLogger("Sync");
  for (const auto& testCase : cases) {
    // Emptied before each call, so that the size check below proves that this one call wrote
    // exactly one record.
    sink_->Clear();
    testCase.call(*logger);
    const auto records = sink_->Records();
    ASSERT_EQ(records.size(), 1u);
    const LogRecord& record = records[0];
    EXPECT_EQ(record.UtcTicks, FixedClock::kTicks);
    EXPECT_EQ(record.Level, testCase.level);
    EXPECT_EQ(record.LoggerName, "Sync");
    EXPECT_EQ(record.Text, "line");
    EXPECT_EQ(record.ErrorType, testCase.errorType);
    EXPECT_EQ(record.ErrorMessage, testCase.errorMessage);
    EXPECT_EQ(record.HasError(), !testCase.errorType.empty());
  }
}

// Twelve different failures under one "Signing in failed." must not log as one line.
TEST_F(LoggerTest, AnErrorsCausesGoIntoItsLineBounded) {
  using core::AggregateError;
  using core::Error;
  // The auto parameter keeps the concrete type, so a FormatError is stored as a FormatError and 42
  // as an int. Nested calls build a chain of causes from the inside out.
  const auto of = [](auto error) { return std::make_exception_ptr(std::move(error)); };
  std::vector<std::exception_ptr> many;
  // Twenty causes are more than a line lists: the last case expects the first eight, 0 to 7, and
  // then "…" for the other twelve.
  for (int i = 0; i < 20; ++i) many.push_back(of(core::FormatError(std::to_string(i))));
  struct Case {
    std::exception_ptr error;
    std::string causes;
  };
  // A " > " leads to a single cause, while brackets with "; " hold the causes of an
  // AggregateError, each followed by its own chain. The outermost error is not part of the text,
  // so "alone" gives an empty string. A cause's message of 1000 bytes is cut to MaxCauseBytes.
  const Case cases[] = {
      {of(Error("alone")), ""},
      {of(Error("Signing in failed.", of(Error("Reading failed.", of(core::FormatError("odd")))))),
       " > platform::core::Error: Reading failed. > platform::core::FormatError: odd"},
      {of(AggregateError(
           {of(core::FormatError("a")), of(Error("b", of(core::KeyNotFoundError("c"))))})),
       " [platform::core::FormatError: a; platform::core::Error: b > "
       "platform::core::KeyNotFoundError: c]"},
      {of(Error("thrown", of(42))), " > int: int"},
      {of(Error("long", of(core::FormatError(std::string(1000, 'x'))))),
       " > platform::core::FormatError: " + std::string(MaxCauseBytes, 'x') + "…"},
      {of(AggregateError(many)),
       " [platform::core::FormatError: 0; platform::core::FormatError: 1; "
       "platform::core::FormatError: 2; platform::core::FormatError: 3; "
       "platform::core::FormatError: 4; platform::core::FormatError: 5; "
       "platform::core::FormatError: 6; platform::core::FormatError: 7; …]"},
  };
  const auto logger = manager_->GetLogger("Shell");
  for (const Case& c : cases) {
    sink_->Clear();
    logger->Warn(c.error, "failed");
    // The same error is logged a second time as a reference instead of an exception_ptr, and both
    // ways must give the same causes.
    try {
      std::rethrow_exception(c.error);
    } catch (const std::exception& error) {
      logger->Error(error, "failed");
    }
    const auto records = sink_->Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].ErrorCauses, c.causes);
    EXPECT_EQ(records[1].ErrorCauses, c.causes);
  }
}

TEST_F(LoggerTest, ErrorSeenThroughItsBaseKeepsItsOwnType) {
  const core::ArgumentOutOfRangeError error("index");
  // The static type is only std::exception here, so the expected name has to come from the
  // object's runtime type.
  manager_->DefaultLogger()->Warn(static_cast<const std::exception&>(error), "out of range");
  EXPECT_EQ(sink_->Records().at(0).ErrorType, "platform::core::ArgumentOutOfRangeError");
  EXPECT_EQ(sink_->Records().at(0).LoggerName, "Default");
}

TEST_F(LoggerTest, LoggersFollowAReplacedSink) {
  const auto logger = manager_->GetLogger("Kept");
  const auto replacement = std::make_shared<CapturingSink>();
  // The logger was fetched before this swap, so it must write to the manager's present sink and
  // not to the one it started with.
  manager_->SetSink(replacement);
  logger->Info("after");

  EXPECT_TRUE(sink_->Records().empty());
  ASSERT_EQ(replacement->Records().size(), 1u);

  // Null must still leave a sink to write to, and it must not be the one set before.
  manager_->SetSink(nullptr);
  EXPECT_NE(manager_->Sink(), nullptr);
  EXPECT_NE(manager_->Sink(), replacement);
}

TEST_F(LoggerTest, ManyThreadsLogEveryLine) {
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The loop changes t while the threads start, so each takes its own copy.
    threads.emplace_back([this, t] {
      const auto logger = manager_->GetLogger("T" + std::to_string(t));
      for (int i = 0; i < kLines; ++i) logger->Info(std::to_string(i));
    });
  }
  // Swapping the sink while lines are written must neither lose a record nor crash.
  manager_->SetSink(sink_);
  // The swap put in the same sink again, so the records from before and after it can be counted in
  // one place: 8 * 200 = 1600.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(sink_->Records().size(), static_cast<size_t>(kThreads * kLines));
}

namespace named {
struct Service {};
template <class T>
struct Box {};
}  // namespace named

// Only the namespaces in front of the type itself are dropped; a template argument keeps its full
// name. A type declared inside a function also ends up as its bare name.
TEST(ClassNameTest, DropsNamespacesKeepsTemplateArguments) {
  struct Local {};
  EXPECT_EQ(ClassName(typeid(named::Service)), "Service");
  EXPECT_EQ(ClassName(typeid(named::Box<named::Service>)),
            "Box<platform::locator::(anonymous namespace)::named::Service>");
  EXPECT_EQ(ClassName(typeid(Local)), "Local");
  EXPECT_EQ(ClassName(typeid(int)), "int");
  EXPECT_EQ(LogManager::Instance()->GetLogger<named::Service>()->Name(), "Service");
}

}  // namespace
}  // namespace platform::locator
