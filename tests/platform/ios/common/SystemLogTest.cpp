/*
 * Checks the log's object-style formatting, its escaping of control characters, and the
 * single-placeholder fill used for localized text. Log tests write through SystemLog and read the
 * finished lines back from a capture; the placeholder tests call FillObjectPlaceholder directly.
 */
#include "platform/ios/common/SystemLog.h"

#include <gtest/gtest.h>

#include "platform/ios/common/LocalizedFormat.h"
#include "platform/ios/common/PlatformValue.h"

namespace platform::ios {
namespace {

class SystemLogTest : public ::testing::Test {
 protected:
  // The switch is static and outlives a test, so TearDown turns standard error back on for
  // whatever runs next.
  void SetUp() override { SystemLog::SetStandardErrorEnabled(false); }
  void TearDown() override { SystemLog::SetStandardErrorEnabled(true); }
  SystemLogCapture capture;
};

TEST_F(SystemLogTest, FillsObjectAndNumberConversions) {
  const std::optional<PlatformValue> none;
  SystemLog::Log("Velkaro installationid: %@", "abc-1");
  SystemLog::Log("Total system 1 %ld bytes used", uint64_t{123456789012});
  SystemLog::Log("count %d of %@", 7, PlatformValue(PlatformArray{1}));
  SystemLog::Log("Velkaro: Error: %@", none);
  SystemLog::Log("Velkaro: responseData: %@", std::optional<std::string>());
  // The second placeholder has no argument and prints as (null), as an empty optional does; %%
  // becomes a single percent sign.
  SystemLog::Log("100%% of %@ and %@", "one");
  SystemLog::Log("Velkaro after heat ");
  SystemLog::Log("notificationData: %@", PlatformDictionary{{"count", 2}});
  SystemLog::Log("a %@", core::DateTime(2026, 3, 1, 8, 30, 5, 250, core::DateTimeKind::Utc));
  // In these raw strings \n is a backslash and an n: line breaks in a description are escaped, so
  // one call yields one line. The date loses its 250 milliseconds.
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{
                "Velkaro installationid: abc-1", "Total system 1 123456789012 bytes used",
                R"(count 7 of (\n    1\n))", "Velkaro: Error: (null)",
                "Velkaro: responseData: (null)", "100% of one and (null)", "Velkaro after heat ",
                R"(notificationData: {\n    count = 2;\n})", "a 2026-03-01 08:30:05 +0000"}));
}

TEST_F(SystemLogTest, EveryMessageStaysOneLineOfPlainText) {
  // The literal is split before "1A" because a \x escape takes every hex digit that follows. The
  // bytes c2 9b are UTF-8 for the control character U+009B.
  const std::string forged =
      "ok\r\n2026-03-01 08:30:05.250 velkaro[1] forged\t\x1b[2K\x7f\xc2\x9b"
      "1A";
  SystemLog::Log("text: %@", forged);
  SystemLog::Log("notificationData: %@", PlatformDictionary{{"note", forged}});
  // A byte that is no UTF-8 at all, as some terminals take it for a control sequence.
  SystemLog::Log("raw: %@",
                 "a\x9b"
                 "1A\xff");
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{
                R"(text: ok\r\n2026-03-01 08:30:05.250 velkaro[1] forged\t\u001b[2K\u007f\u009b1A)",
                R"(notificationData: {\n    note = "ok\r\n2026-03-01 08:30:05.250 velkaro[1] )"
                R"(forged\t\u001b[2K\u007f\u009b1A";\n})",
                R"(raw: a\x9b1A\xff)"}));
}

TEST_F(SystemLogTest, DataIsNeverReadAsAFormat) {
  // Conversions inside an argument are plain data, so they consume no arguments and print
  // unchanged.
  SystemLog::Log("Velkaro a: %@", "%s %n %@ %d");
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Velkaro a: %s %n %@ %d"}));
}

TEST(LocalizedFormatTest, ReplacesOnlyTheFirstObjectPlaceholder) {
  struct Case {
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {"%@ heat alerts", "4 heat alerts"},
      {"Alerts: %@ (%d%%) %@", "Alerts: 4 (%d%%) %@"},
      {"HEAT_ALERT_MULTIPLE", "HEAT_ALERT_MULTIPLE"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FillObjectPlaceholder(c.format, "4"), c.expected);
  // The inserted text is not scanned again, so its own %@ survives.
  EXPECT_EQ(FillObjectPlaceholder("%@ alerts", "%@%s"), "%@%s alerts");
}

}  // namespace
}  // namespace platform::ios
