/*
 * Runs the built notification service program as a child process and checks its exit code, the
 * content it prints and its log. The fixture writes the user defaults into the test's device
 * folder and hands that folder to the child through its environment. Run writes the push to a file
 * there, starts the program and collects the results; the tests then parse the output back into a
 * notification content or search the raw text. Raw text is used where parsing to a double would
 * hide a changed digit.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/ExactDecimal.h"
#include "platform/ios/common/ChildProcess.h"
#include "platform/ios/common/UserDefaults.h"
#include "tests/extension/ServiceFixture.h"

namespace velkaro::extension::tests {
namespace {

using platform::core::ExactDecimal;
using platform::ios::NotificationContent;

// The exit code stays at -1 when the child gives none, so a run that did not end normally fails
// the tests' comparison with 0.
struct ProgramRun {
  int exitCode = -1;
  std::string output;
  std::string log;
};

class ProgramTest : public ServiceFixture {
 protected:
  ProgramTest() : folder_(DeviceFolder().string()) {
    // The program is built with the real settings: its suite, and an environment that is
    // never acknowledged to, so it stays off the network.
    platform::ios::UserDefaults(VELKARO_PROGRAM_SUITE_NAME)
        .Set("ApiUrl", platform::ios::PlatformValue("7"));
  }

  // The push file has a fixed name and is overwritten by each call, so runs within one folder must
  // follow one another.
  ProgramRun Run(const std::string& push, const std::string& className) const {
    const std::string pushFile = folder_ + "/push.json";
    // The temporary stream closes at the end of this statement, so the push is fully written
    // before the child opens it.
    std::ofstream(pushFile) << push;
    // The log is taken from the child's error stream and the content from its output, which keeps
    // log lines out of the JSON that the tests parse.
    const platform::ios::ChildProcessResult result = platform::ios::RunChildProcess(
        VELKARO_NOTIFICATION_SERVICE, {"--class", className, pushFile}, "",
        platform::core::TimeSpan::FromSeconds(60), {"VELKARO_DEVICE_DIR=" + folder_, "LANG=C"});
    return ProgramRun{result.ExitCode.value_or(-1), result.Output, result.Errors};
  }

 private:
  std::string folder_;
};

TEST_F(ProgramTest, RewritesThroughBothClassNames) {
  const std::string push =
      R"({"aps":{"alert":"a","mutable-content":1},"type":"compositeAlertV1",)"
      R"("healthAlerts":{"count":"3","expiresAfter":"2026-03-01T08:30:05.250Z"},)"
      R"("scheduledNotificationIds":"1","installationId":"inst-1"})";
  // Both names must lead to the same rewrite. The count is given as the text "3" and still has to
  // yield the number 3 in body and badge.
  for (const char* className : {"NotificationService", "Dummy"}) {
    const ProgramRun run = Run(push, className);
    ASSERT_EQ(run.exitCode, 0) << className << "\n" << run.log;
    const std::optional<NotificationContent> delivered =
        NotificationContent::FromDeliveredJson(boost::json::parse(run.output));
    ASSERT_TRUE(delivered) << run.output;
    EXPECT_EQ(delivered->Body, "Health alerts: 3") << className;
    EXPECT_EQ(delivered->CategoryIdentifier, "health-category") << className;
    EXPECT_EQ(delivered->Badge, 3) << className;
    // ApiUrl 7 from the fixture matches no environment; the rewrite still succeeds and the failed
    // acknowledgement shows just in the log.
    EXPECT_NE(
        run.log.find("Error acknoledging notifications. Error: Could not find a suitable url"),
        std::string::npos)
        << run.log;
  }
}

TEST_F(ProgramTest, ReadsWideCountsAndHugeNumbersSoundly) {
  // The count and the extra member are pasted in as raw JSON, so numbers reach the program with
  // the digits written here.
  const auto composite = [](const std::string& count, const std::string& extra) {
    return R"({"aps":{"alert":"a","mutable-content":1},"type":"compositeAlertV1",)"
           R"("heatAlerts":{"count":)" +
           count + R"(,"expiresAfter":"2026-03-01T08:30:05.250Z"}, "extra":)" + extra + "}";
  };
  struct Case {
    std::string push;
    std::string body;
    int64_t badge;
  };
  // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits; it has to be clamped to 2147483647
  // instead. In the last case 1E400, too large for a double, sits in a member the rewrite does not
  // use and must not spoil the count of 2.
  const Case cases[] = {
      {composite("4294967297", "1"), "Heat alerts: 2147483647", 2147483647},
      {composite(R"("4294967297")", "1"), "Heat alerts: 2147483647", 2147483647},
      {composite("2", "1E400"), "Heat alerts: 2", 2},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Run(c.push, "NotificationService");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // Parsing with an error code turns unreadable output into a failed assertion that prints it,
    // where the other overload would throw.
    boost::system::error_code error;
    const boost::json::value output = boost::json::parse(run.output, error);
    ASSERT_FALSE(error) << run.output;
    const std::optional<NotificationContent> delivered =
        NotificationContent::FromDeliveredJson(output);
    ASSERT_TRUE(delivered) << run.output;
    EXPECT_EQ(delivered->Body, c.body) << c.push;
    EXPECT_EQ(delivered->Badge, c.badge) << c.push;
  }
}

// The acknowledgement is logged before it is sent; the ids in it are the push's own digits.
TEST_F(ProgramTest, AcknowledgesIdsWithTheirDigitsAndKeepsTheSubtitle) {
  struct Case {
    const char* ids;
    const char* acknowledged;
  };
  // 18446744073709551615 is the largest unsigned 64-bit value, 9223372036854775808 is one beyond
  // the signed range, and the 24-digit id fits neither. A double would turn the first into
  // 18446744073709551616. A single number or a text gains the brackets, while an array keeps its
  // own.
  const Case cases[] = {
      {"18446744073709551615", "[18446744073709551615]"},
      {"[18446744073709551615,9223372036854775808]", "[18446744073709551615,9223372036854775808]"},
      {"123456789012345678901234", "[123456789012345678901234]"},
      {R"("18446744073709551615")", "[18446744073709551615]"},
  };
  for (const Case& c : cases) {
    const std::string push =
        R"({"aps":{"alert":{"title":"T","subtitle":"S","body":"b"},"mutable-content":1},)"
        R"("type":"compositeAlertV1",)"
        R"("heatAlerts":{"count":2,"expiresAfter":"2026-03-01T08:30:05.250Z"},)"
        R"("scheduledNotificationIds":)" +
        std::string(c.ids) + R"(,"installationId":"inst-1"})";
    const ProgramRun run = Run(push, "NotificationService");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // The closing brace and line break are part of the search, so nothing may follow the array in
    // that record.
    EXPECT_NE(run.log.find(std::string("Velkaro after scheduled notification ids: ") +
                           R"({ "Notifications":)" + c.acknowledged + "}\n"),
              std::string::npos)
        << c.ids << "\n"
        << run.log;
    const std::optional<NotificationContent> delivered =
        NotificationContent::FromDeliveredJson(boost::json::parse(run.output));
    ASSERT_TRUE(delivered) << run.output;
    EXPECT_EQ(delivered->Body, "Heat alerts: 2") << c.ids;
    EXPECT_EQ(delivered->Title, "T") << c.ids;
    EXPECT_EQ(delivered->Subtitle, "S") << c.ids;
  }
}

// The elements of the compact array that follows the opening in the text, as written.
std::vector<std::string> ElementsAfter(const std::string& text, const std::string& opening) {
  // Without the opening the result is empty, which the callers' size checks catch. The text is cut
  // at the first closing bracket and split at commas, so it suits flat lists of numbers: "[1,2]"
  // after its bracket gives "1" and "2", but a comma inside a text would split it.
  const std::size_t start = text.find(opening);
  if (start == std::string::npos) return {};
  const std::size_t first = start + opening.size();
  std::istringstream list(text.substr(first, text.find(']', first) - first));
  std::vector<std::string> elements;
  for (std::string element; std::getline(list, element, ',');) elements.push_back(element);
  return elements;
}

// Every id is acknowledged and delivered as the value that came, whatever a double would make of
// it; only a number beyond a double's range is left out of the acknowledgement.
TEST_F(ProgramTest, AcknowledgesAndDeliversEveryNumberAsTheValueThatCame) {
  // The two numbers beyond a double's range must stay last, because the checks below pair
  // acknowledged[i] with ids[i] and expect exactly two fewer. Among the others, 9007199254740993
  // is 2^53 + 1, which a double cannot hold, and 1e-400 would become zero in one.
  const std::vector<std::string> ids = {
      "-0",
      "9007199254740993.0",
      "18446744073709551615e0",
      "2.5",
      "7001",
      "1E2",
      "-0.0",
      "0.10000000000000001",
      "-123.456e-2",
      "18446744073709551616e0",
      "72057594037927936.0",
      "4.9e-324",
      "1e-400",
      "1.7976931348623156e308",
      "1E400",
      "-1E400",
  };
  std::string list;
  for (const std::string& id : ids) list += (list.empty() ? "" : ",") + id;
  const std::string push =
      R"({"aps":{"alert":{"title":"T","body":"b"},"mutable-content":1},"type":"compositeAlertV1",)"
      R"("heatAlerts":{"count":2,"expiresAfter":"2026-03-01T08:30:05.250Z"},)"
      R"("scheduledNotificationIds":[)" +
      list + R"(],"installationId":"inst-1"})";
  const ProgramRun run = Run(push, "NotificationService");
  ASSERT_EQ(run.exitCode, 0) << run.log;

  const std::vector<std::string> acknowledged =
      ElementsAfter(run.log, R"(Velkaro after scheduled notification ids: { "Notifications":[)");
  const std::vector<std::string> delivered =
      ElementsAfter(run.output, R"("scheduledNotificationIds":[)");
  ASSERT_EQ(acknowledged.size(), ids.size() - 2) << run.log;
  ASSERT_EQ(delivered.size(), ids.size()) << run.output;
  // Compares by exact value and not by spelling, so 1E2 may come back as 100, while a digit lost
  // to rounding still fails.
  const auto value = [](const std::string& text) { return ExactDecimal::OfJsonNumber(text); };
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i < acknowledged.size()) {
      EXPECT_TRUE(value(acknowledged[i]) == value(ids[i]))
          << ids[i] << " acknowledged as " << acknowledged[i];
    }
    EXPECT_TRUE(value(delivered[i]) == value(ids[i])) << ids[i] << " delivered as " << delivered[i];
  }
  // The two numbers left out of the acknowledgement must still be delivered, and here even their
  // spelling is fixed.
  EXPECT_EQ(delivered[ids.size() - 2], "1E400");
  EXPECT_EQ(delivered[ids.size() - 1], "-1E400");
}

TEST_F(ProgramTest, DeliversOtherPushesAsTheyCame) {
  const std::string push =
      R"({"aps":{"alert":{"title":"T","subtitle":"S","body":"plain"},"badge":4,)"
      R"("mutable-content":1}})";
  const ProgramRun run = Run(push, "NotificationService");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // An empty optional compares unequal to a content, so output that cannot be read fails here as
  // well.
  EXPECT_EQ(NotificationContent::FromDeliveredJson(boost::json::parse(run.output)),
            PushContent(push));
  EXPECT_EQ(run.log, "");
}

TEST_F(ProgramTest, ControlCharactersInAPushCannotForgeLogLines) {
  // A text that would end its line, start a made-up one, and then wipe the terminal line.
  const std::string forged = R"(ok\r\n2026-03-01 08:30:05.250 velkaro-notification-service[1] )"
                             R"(forged\u001b[2K\u009b1A\u007f)";
  const std::string push =
      R"({"aps":{"alert":{"title":")" + forged +
      R"(","body":"b"},"mutable-content":1},"type":"compositeAlertV1",)"
      R"("note":")" +
      forged + R"(","heatAlerts":{"count":2,"expiresAfter":"2026-03-01T08:30:05.250Z"}})";
  const ProgramRun run = Run(push, "NotificationService");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  ASSERT_FALSE(run.log.empty());
  std::size_t start = 0;
  int lines = 0;
  while (start < run.log.size()) {
    const std::size_t end = run.log.find('\n', start);
    // Has to stop the test: npos + 1 is 0, so going on would start the loop again from the first
    // line without end.
    ASSERT_NE(end, std::string::npos) << "an unfinished last line";
    const std::string line = run.log.substr(start, end - start);
    start = end + 1;
    ++lines;
    // Every line is a record of its own, from this process.
    EXPECT_TRUE(line.find(" velkaro-notification-service[") == 23) << line;
    EXPECT_FALSE(line.find("velkaro-notification-service[1]") == 23) << line;
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_FALSE(byte < 0x20 || byte == 0x7f)
          << "control character " << int(byte) << " in " << line;
    }
    // U+009B is the byte pair C2 9B in UTF-8. Neither byte is below 0x20 or equal to 0x7f, so the
    // loop above lets it through and it needs a search of its own.
    EXPECT_EQ(line.find("\xc2\x9b"), std::string::npos) << line;
  }
  // Makes sure the loop looked at a full rewrite's log and did not pass on a line or two.
  EXPECT_GT(lines, 10);
  EXPECT_NE(run.log.find(R"(ok\r\n2026-03-01 08:30:05.250 velkaro-notification-service[1] )"
                         R"(forged\u001b[2K\u009b1A\u007f)"),
            std::string::npos)
      << run.log;
}

}  // namespace
}  // namespace velkaro::extension::tests
