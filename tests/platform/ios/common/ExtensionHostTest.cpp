/*
 * Feeds push JSON to the extension host, mostly in process through string streams and at the end
 * through a separate program, and checks exit code, delivered content and messages. A test
 * registers an extension class under a name and moves the registry into the host, which passes the
 * request and a content handler to an object of that class. Small services act out the awkward
 * cases: two deliveries, a delivery that loses to expiry, and a network task still running at
 * delivery.
 */
#include "platform/ios/common/ExtensionHost.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/json/parse.hpp>
#include <condition_variable>
#include <fstream>
#include <future>
#include <sstream>

#include "platform/core/Error.h"
#include "platform/https/Transport.h"
#include "platform/ios/common/ChildProcess.h"
#include "platform/ios/common/SystemLog.h"
#include "platform/ios/common/Url.h"
#include "platform/ios/common/UrlSession.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace platform::ios {
namespace {

// One test pastes this text as the expected userInfo, so it has to stay a complete JSON object.
constexpr const char* kPush =
    R"({"aps": {"alert": {"title": "Alerts", "body": "3 new"}, "category": "c",)"
    R"( "mutable-content": 1}, "type": "compositeAlertV1", "count": 2})";

// Latches shared with extension objects that may outlive one host run.
struct Latch {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  void Open() {
    std::lock_guard lock(mutex);
    // Set under the mutex, so a waiter between its check and its sleep cannot miss the
    // notification. Opening twice changes nothing.
    open = true;
    changed.notify_all();
  }
  bool Wait() {
    std::unique_lock lock(mutex);
    // Returns at once if already open, and false after five seconds, so a broken order cannot hang
    // the test for good.
    return changed.wait_for(lock, std::chrono::seconds(5), [this] { return open; });
  }
};

class TwiceService final : public NotificationServiceExtension {
 public:
  void DidReceiveNotificationRequest(const NotificationRequest& request,
                                     ContentHandler contentHandler) override {
    NotificationContent first = request.Content;
    first.Body = "first";
    contentHandler(first);
    // Only the body differs between the two calls, which lets the test tell which one was kept.
    first.Body = "second";
    contentHandler(first);
  }
};

// Delivers its own content only after the host has called time expiry, which delivers the best
// attempt first.
class RacingService final : public NotificationServiceExtension {
 public:
  explicit RacingService(std::shared_ptr<Latch> expired, std::shared_ptr<Latch> done)
      : expired_(std::move(expired)), done_(std::move(done)) {}
  void DidReceiveNotificationRequest(const NotificationRequest& request,
                                     ContentHandler contentHandler) override {
    {
      // Handler and best attempt are stored before received_ opens, because expiry reads both as
      // soon as it passes that latch.
      std::lock_guard lock(mutex_);
      best_ = request.Content;
      best_.Body = "best attempt";
      handler_ = contentHandler;
    }
    received_.Open();
    // Holds this delivery back until the expiry callback has made its own.
    expired_->Wait();
    NotificationContent late = request.Content;
    late.Body = "too late";
    contentHandler(late);
    // Opened after the late call has returned, so a test that waits on it reads the log only then.
    done_->Open();
  }
  void ServiceExtensionTimeWillExpire() override {
    // With a budget of a few milliseconds, expiry can be called before the request has stored its
    // handler.
    received_.Wait();
    {
      std::lock_guard lock(mutex_);
      // The request side has released mutex_ before it opens received_ and does not take it again,
      // so calling the handler under the lock blocks nobody.
      handler_(best_);
    }
    expired_->Open();
  }

 private:
  Latch received_;
  std::shared_ptr<Latch> expired_;
  std::shared_ptr<Latch> done_;
  std::mutex mutex_;
  NotificationContent best_;
  ContentHandler handler_;
};

// A loopback port that takes connections into its backlog and never answers: a request to it
// fails only by its time limit.
class SilentPort {
 public:
  SilentPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // The port stays 0, so the system picks a free one, and getsockname below reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The kernel completes connections in the backlog without an accept, so a client does connect
    // and then waits for a TLS answer that does not come.
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(socket_, 4) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("No loopback port to listen on.");
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentPort() { ::close(socket_); }
  // A copy would close the same descriptor a second time.
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;

  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/ack"; }

 private:
  int socket_;
  int port_ = 0;
};

// Starts one request on its session, delivers, and returns, as the service does.
class AcknowledgingService final : public NotificationServiceExtension {
 public:
  AcknowledgingService(std::shared_ptr<UrlSession> session, std::string url)
      : session_(std::move(session)), url_(std::move(url)) {}
  void DidReceiveNotificationRequest(const NotificationRequest& request,
                                     ContentHandler contentHandler) override {
    // The result of FromText is dereferenced at once, so url_ has to be a text that parses.
    MutableUrlRequest post(*Url::FromText(url_));
    post.SetHttpMethod("POST");
    // The delivery below does not wait for this task. The line its completion logs is how the test
    // learns that it has ended.
    session_
        ->DataTask(post,
                   [](std::optional<ResponseData>, std::optional<HttpUrlResponse>,
                      std::optional<UrlError> error) { SystemLog::Log("Completed: %@", error); })
        ->Resume();
    contentHandler(request.Content);
  }

 private:
  std::shared_ptr<UrlSession> session_;
  std::string url_;
};

class ExtensionHostTest : public ::testing::Test {
 protected:
  void SetUp() override { SystemLog::SetStandardErrorEnabled(false); }
  // The setting belongs to the whole process, so it is put back for the tests that follow.
  void TearDown() override { SystemLog::SetStandardErrorEnabled(true); }

  ExtensionHostResult Run(ExtensionClassRegistry registry, const std::string& push,
                          ExtensionHostOptions options = {}) {
    std::istringstream input(push);
    // The registry is moved away here, so a test that runs several pushes builds a new one for
    // each.
    return ExtensionHost(std::move(registry)).Run(options, input, output, errors);
  }

  // Both streams gather text over all runs of one test. Loops clear errors before each run but
  // leave output alone, and check at the end that no run wrote to it.
  std::ostringstream output;
  std::ostringstream errors;
  SystemLogCapture log;
};

TEST_F(ExtensionHostTest, TheBaseClassDeliversThePushUnchanged) {
  ExtensionClassRegistry registry;
  registry.Register<NotificationServiceExtension>("NotificationService");
  const ExtensionHostResult result = Run(std::move(registry), kPush);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_FALSE(result.TimeExpired);
  const boost::json::value written = boost::json::parse(output.str());
  const boost::json::value expected = boost::json::parse(
      std::string(
          R"({"title": "Alerts", "subtitle": "", "body": "3 new", "categoryIdentifier": "c",)"
          R"( "badge": null, "sound": null, "userInfo": )") +
      kPush + "}");
  // Parsed values are compared rather than text, so spacing and the order of members do not
  // matter.
  EXPECT_EQ(written, expected);
  // Holds only while nothing in this process has made the shared session; the URL task test hands
  // over a session of its own.
  EXPECT_FALSE(UrlSession::SharedIfMade()) << "a push that starts no task makes no session";
}

// JSON text may hold a number beyond the range of a double; the content delivered is still JSON,
// with that number as it came.
TEST_F(ExtensionHostTest, DeliversANumberNoDoubleHoldsAsItCame) {
  const std::string push = R"({"aps": {"alert": "a"}, "extra": 1E400, "ids": [-4E487, 2]})";
  ExtensionClassRegistry registry;
  registry.Register<NotificationServiceExtension>("NotificationService");
  ASSERT_EQ(Run(std::move(registry), push).ExitCode, 0);
  boost::system::error_code error;
  boost::json::parse(output.str(), error);
  ASSERT_FALSE(error) << output.str();
  // Compared as text: 1E400 is beyond the greatest double, about 1.8E308, so a parsed value could
  // not show that the number was kept.
  EXPECT_NE(output.str().find(R"("extra":1E400,"ids":[-4E487,2])"), std::string::npos)
      << output.str();
}

TEST_F(ExtensionHostTest, OnlyTheFirstContentHandlerCallDelivers) {
  ExtensionClassRegistry registry;
  registry.Register<TwiceService>("NotificationService");
  const ExtensionHostResult result = Run(std::move(registry), kPush);
  ASSERT_TRUE(result.Delivered);
  EXPECT_EQ(result.Delivered->Body, "first");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "Content handler called again; the content was already delivered."}));
}

TEST_F(ExtensionHostTest, ExpiryThatWinsTheRaceDeliversTheBestAttemptOnce) {
  auto expired = std::make_shared<Latch>();
  auto done = std::make_shared<Latch>();
  ExtensionClassRegistry registry;
  registry.Register("Racing",
                    [expired, done] { return std::make_shared<RacingService>(expired, done); });
  ExtensionHostOptions options;
  options.ClassName = "Racing";
  // The service delivers nothing before expiry, so the budget runs out however fast the machine
  // is; a short one just keeps the test quick.
  options.Budget = core::TimeSpan::FromMilliseconds(5);
  const ExtensionHostResult result = Run(std::move(registry), kPush, options);

  EXPECT_TRUE(result.TimeExpired);
  ASSERT_TRUE(result.Delivered);
  EXPECT_EQ(result.Delivered->Body, "best attempt");
  // Run can return while the service is still about to make its late call. Without this wait the
  // checks below might look before that call has come.
  ASSERT_TRUE(done->Wait());
  EXPECT_EQ(log.Lines().size(), 1u) << "the late call is ignored with one line";
  EXPECT_EQ(output.str().find("too late"), std::string::npos);
}

TEST_F(ExtensionHostTest, WaitsForAUrlTaskUntilItsTimeLimitHasEndedIt) {
  const SilentPort silent;
  // This limit is what ends the request, as the port never answers.
  const std::shared_ptr<UrlSession> session = UrlSession::Create(
      std::make_shared<https::Transport>(), core::TimeSpan::FromMilliseconds(300));
  ExtensionClassRegistry registry;
  registry.Register("Acknowledging", [session, url = silent.Url()] {
    return std::make_shared<AcknowledgingService>(session, url);
  });
  ExtensionHostOptions options;
  options.ClassName = "Acknowledging";
  std::istringstream input(kPush);
  // The session given to the service is also given to Run, so the host waits on the one that holds
  // the task.
  const ExtensionHostResult result =
      ExtensionHost(std::move(registry)).Run(options, input, output, errors, session);

  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_FALSE(result.UrlTasksStillRunning);
  ASSERT_EQ(log.Lines().size(), 1u) << "the task's completion ran before the host finished";
  // Only the start is compared, which leaves the error code open.
  EXPECT_TRUE(log.Lines()[0].starts_with("Completed: Error Domain=UrlErrorDomain Code="))
      << log.Lines()[0];
}

TEST_F(ExtensionHostTest, RejectsInputThatIsNotAJsonObject) {
  // Empty input, an array, a bare string and a cut-off object all end in the same code and
  // message.
  for (const char* input : {"", "[1, 2]", "\"text\"", "{\"aps\": "}) {
    ExtensionClassRegistry registry;
    registry.Register<NotificationServiceExtension>("NotificationService");
    errors.str("");
    EXPECT_EQ(Run(std::move(registry), input).ExitCode, 2) << input;
    EXPECT_EQ(errors.str(), "The push is not a JSON object.\n") << input;
  }
  EXPECT_TRUE(output.str().empty());
}

// A push whose innermost member is the given number of levels of objects and arrays deep.
std::string PushNested(std::size_t levels) {
  // The outer object is the first level, so the brackets make up the rest: 3 gives "deep": [[]],
  // which is three levels. The number must be at least 2, since the aps object already makes two,
  // and 0 would wrap in the unsigned subtraction.
  return R"({"aps": {"alert": "a"}, "deep": )" + std::string(levels - 1, '[') +
         std::string(levels - 1, ']') + "}";
}

TEST_F(ExtensionHostTest, RefusesAPushNestedTooDeepSayingSo) {
  // 33 is the first depth refused; the run at the end shows that 32 is still read.
  for (const std::size_t levels : {33, 34, 1000}) {
    ExtensionClassRegistry registry;
    registry.Register<NotificationServiceExtension>("NotificationService");
    errors.str("");
    EXPECT_EQ(Run(std::move(registry), PushNested(levels)).ExitCode, 2) << levels;
    EXPECT_EQ(errors.str(),
              "The push is nested too deep: at most 32 levels of objects and arrays are read.\n")
        << levels;
  }
  EXPECT_TRUE(output.str().empty());

  ExtensionClassRegistry registry;
  registry.Register<NotificationServiceExtension>("NotificationService");
  EXPECT_EQ(Run(std::move(registry), PushNested(32)).ExitCode, 0) << errors.str();
}

// A push of exactly the given size: kPush with its last member's text padded.
std::string PushOfSize(std::size_t size) {
  const std::string head = R"({"aps": {"alert": "a"}, "padding": ")";
  // The 2 stands for the closing quote and brace. The head has 36 characters, so a size of 65536
  // takes 65498 letters: 36 + 65498 + 2. The size must be at least 38.
  return head + std::string(size - head.size() - 2, 'x') + "\"}";
}

TEST_F(ExtensionHostTest, RefusesInputOfMoreThan64KiB) {
  tests::TempFolder folder;
  std::ofstream(folder.File("large.json")) << PushOfSize(64 * 1024 + 1);
  ExtensionHostOptions fromFile;
  fromFile.File = folder.File("large.json");
  // One byte too many on the input, far too many, and one byte too many in a file. The last pair
  // has empty input, which would give another message, so the refusal must come from the file.
  for (const auto& [input, options] :
       {std::pair{PushOfSize(64 * 1024 + 1), ExtensionHostOptions{}},
        std::pair{PushOfSize(4 * 1024 * 1024), ExtensionHostOptions{}},
        std::pair{std::string(), fromFile}}) {
    ExtensionClassRegistry registry;
    registry.Register<NotificationServiceExtension>("NotificationService");
    errors.str("");
    const ExtensionHostResult result = Run(std::move(registry), input, options);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_FALSE(result.Delivered);
    EXPECT_EQ(errors.str(), "The push is larger than 64 KiB.\n");
  }
  EXPECT_TRUE(output.str().empty());

  ExtensionClassRegistry registry;
  registry.Register<NotificationServiceExtension>("NotificationService");
  // Exactly 65536 bytes pass, so the limit itself is allowed.
  EXPECT_EQ(Run(std::move(registry), PushOfSize(64 * 1024)).ExitCode, 0);
}

TEST_F(ExtensionHostTest, AnUnknownClassDeliversNothing) {
  ExtensionHostOptions options;
  options.ClassName = "Dummy";
  const ExtensionHostResult result = Run(ExtensionClassRegistry(), kPush, options);
  // A class that is not registered gives 1, while a push that cannot be read gives 2.
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_TRUE(output.str().empty());
}

TEST(ExtensionHostArgumentsTest, ReadsBudgetClassAndFile) {
  const ExtensionHostOptions options =
      ExtensionHost::ParseArguments({"--budget", "0.5", "--class", "Dummy", "push.json"});
  // The budget is given in seconds and may have a fraction: 0.5 is 500 milliseconds.
  EXPECT_EQ(options.Budget, core::TimeSpan::FromMilliseconds(500));
  EXPECT_EQ(options.ClassName, "Dummy");
  EXPECT_EQ(options.File, "push.json");
  const ExtensionHostOptions defaults = ExtensionHost::ParseArguments({});
  EXPECT_EQ(defaults.Budget, core::TimeSpan::FromSeconds(30));
  EXPECT_EQ(defaults.ClassName, "NotificationService");
  EXPECT_FALSE(defaults.File);

  // Missing values, a word, a negative number, an unknown option and a second file are refused.
  // "nan" has its own case because it compares false with everything, so a plain test for below
  // zero would let it through.
  const std::vector<std::vector<std::string>> bad = {
      {"--budget"},  {"--budget", "soon"}, {"--budget", "-1"}, {"--budget", "nan"},
      {"--verbose"}, {"a.json", "b.json"}, {"--class"}};
  for (const auto& arguments : bad) {
    EXPECT_THROW(ExtensionHost::ParseArguments(arguments), core::ArgumentError) << arguments[0];
  }
}

struct ProgramRun {
  int exitCode = -1;
  std::string output;
};

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& input = "") {
  const ChildProcessResult result =
      RunChildProcess(VELKARO_TEST_NOTIFICATION_SERVICE, arguments, input,
                      core::TimeSpan::FromSeconds(60), {"VELKARO_PREFERRED_LANGUAGES=en"});
  // Exit codes are not negative, so -1 marks a run that gave none and cannot pass for 0, 1 or 2.
  return ProgramRun{result.ExitCode.value_or(-1), result.Output};
}

TEST(ExtensionHostProgramTest, KeepsTheCommandLineContract) {
  tests::TempFolder folder;
  const std::string push = (folder.Path() / "push.json").string();
  const std::string pushText =
      R"({"aps": {"alert": {"title": "T", "body": "B"}}, "tone": "chime.caf"})";
  // The temporary stream closes at the end of the statement, so the text is fully written before
  // the program opens the file.
  std::ofstream(push) << pushText;
  std::ofstream(folder.Path() / "list.json") << "[]";

  const ProgramRun rewritten = RunProgram({push});
  EXPECT_EQ(rewritten.exitCode, 0);
  // The program's default class puts "rewritten: " before the body, sets the badge to 3 and takes
  // the sound from "tone"; userInfo keeps the push as it came.
  EXPECT_EQ(boost::json::parse(rewritten.output),
            boost::json::parse(R"({"title": "T", "subtitle": "", "body": "rewritten: B",)"
                               R"( "categoryIdentifier": "",)"
                               R"( "badge": 3, "sound": "chime.caf", "userInfo": {"aps": {"alert":)"
                               R"( {"title": "T", "body": "B"}}, "tone": "chime.caf"}})"));

  // No file is named, so the push comes from standard input. Running out of time is no failure:
  // the best attempt is written and the code is 0.
  const ProgramRun expired = RunProgram({"--budget", "0.01", "--class", "Stalling"}, pushText);
  EXPECT_EQ(expired.exitCode, 0);
  EXPECT_EQ(boost::json::parse(expired.output).at("title"), "best attempt");

  EXPECT_EQ(RunProgram({(folder.Path() / "list.json").string()}).exitCode, 2);
  // Blanks before an object are valid JSON, so only the size, 102400 bytes and more against 65536,
  // can cause this refusal.
  EXPECT_EQ(RunProgram({}, std::string(100 * 1024, ' ') + pushText).exitCode, 2);
  EXPECT_NE(RunProgram({"--class", "Missing", push}).exitCode, 0);
}

}  // namespace
}  // namespace platform::ios
