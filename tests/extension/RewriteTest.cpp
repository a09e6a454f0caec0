/*
 * Checks how a composite push is turned into the delivered body, category, badge, sound and log
 * lines, with the service called inside the test process. Small builders assemble the push from
 * raw JSON pieces, Rewrite passes it through the service, and the result is compared with literal
 * texts or with PushContent, the same push left untouched. The fixture sets English as the
 * preferred language, which the expected texts rely on; tests that want another language change it
 * before they rewrite.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/Text.h"
#include "platform/i18n/BundleStrings.h"
#include "tests/extension/ServiceFixture.h"
#include "tests/platform/i18n/PreferredLanguagesOverride.h"

namespace velkaro::extension::tests {
namespace {

using platform::core::EscapeControlCharacters;
using platform::i18n::BundleStrings;
using platform::ios::NotificationContent;

constexpr const char* Date = "2026-03-01T08:30:05.250Z";

// Both arguments are raw JSON. Group("3") gives a number and the usual date, Group(R"("4")") a
// count given as text, and Group("1", "null") a group whose expiry is null.
std::string Group(const std::string& count,
                  const std::string& expiry = std::string("\"") + Date + "\"") {
  return R"({"count":)" + count + R"(,"expiresAfter":)" + expiry + "}";
}

// A composite push with the given groups; the aps part brings a title, body and badge of its own.
std::string Composite(const std::string& groups) {
  // The title, body and badge 9 differ from what the rewrite writes, so a value left over from the
  // push is easy to tell apart. The comma is added just when groups follow, as a trailing one
  // would not be valid JSON.
  return R"({"aps":{"alert":{"title":"Alerts","body":"push body"},"badge":9,"mutable-content":1},)"
         R"("type":"compositeAlertV1")" +
         (groups.empty() ? "" : "," + groups) + "}";
}

class RewriteTest : public ServiceFixture {
 protected:
  // Fixes the language for each test, so the expected texts do not depend on the machine's own
  // settings.
  platform::i18n::testing::PreferredLanguagesOverride languages_{{"en"}};
};

// The groups are members without outer braces, ready for Composite. When no group counts, the
// expected body is empty, the category is plain "category" and the badge is 0, not the push's 9.
struct RewriteCase {
  const char* name;
  std::string groups;
  std::string body;
  std::string category;
  int64_t badge;
};

TEST_F(RewriteTest, WritesOneLinePerCountingGroup) {
  // Lines and category parts come in the order heat, health, system, whatever the order in the
  // push, and the badge is the sum: 2 + 1 + 3 = 6 in the first case. A group counts when its count
  // is above zero and its date is readable, even if past. Several numbers are picked for how they
  // would wrap: -4294967295 to 1 in 32 bits, -9223372036854775809 to a large positive value in 64,
  // and the last badge sum, 4294967299, to 3.
  const RewriteCase cases[] = {
      {"all three groups",
       R"("systemAlerts":)" + Group("3") + R"(,"heatAlerts":)" + Group("2") +
           R"(,"healthAlerts":)" + Group("1"),
       "Heat alerts: 2\nHealth alerts: 1\nSystem alerts: 3", "heat-health-system-category", 6},
      {"only system", R"("systemAlerts":)" + Group("3"), "System alerts: 3", "system-category", 3},
      {"heat and system", R"("heatAlerts":)" + Group("1") + R"(,"systemAlerts":)" + Group("4"),
       "Heat alerts: 1\nSystem alerts: 4", "heat-system-category", 5},
      {"health only", R"("healthAlerts":)" + Group("7"), "Health alerts: 7", "health-category", 7},
      {"date without time", R"("heatAlerts":)" + Group("5", R"("2026-03-01")"), "", "category", 0},
      {"date not UTC text", R"("heatAlerts":)" + Group("5", R"("2026-03-01T08:30:05.250+01:00")"),
       "", "category", 0},
      {"date not a text", R"("heatAlerts":)" + Group("5", "20260301"), "", "category", 0},
      {"no date", R"("heatAlerts":{"count":5})", "", "category", 0},
      {"count zero", R"("heatAlerts":)" + Group("0"), "", "category", 0},
      {"negative count", R"("healthAlerts":)" + Group("-3"), "", "category", 0},
      {"past date still counts", R"("systemAlerts":)" + Group("1", R"("2001-01-01T00:00:00.000Z")"),
       "System alerts: 1", "system-category", 1},
      {"count as text", R"("heatAlerts":)" + Group(R"("4")"), "Heat alerts: 4", "heat-category", 4},
      // A count beyond 32 bits is clamped, as a number and as a text alike, and never wraps.
      {"count beyond 32 bits", R"("heatAlerts":)" + Group("4294967297"), "Heat alerts: 2147483647",
       "heat-category", std::numeric_limits<int32_t>::max()},
      {"count beyond 32 bits as text", R"("heatAlerts":)" + Group(R"("4294967297")"),
       "Heat alerts: 2147483647", "heat-category", std::numeric_limits<int32_t>::max()},
      {"count below 32 bits", R"("heatAlerts":)" + Group("-4294967295"), "", "category", 0},
      {"count beyond 64 bits", R"("heatAlerts":)" + Group("1e30"), "Heat alerts: 2147483647",
       "heat-category", std::numeric_limits<int32_t>::max()},
      {"integer count beyond 64 bits", R"("heatAlerts":)" + Group("18446744073709551615"),
       "Heat alerts: 2147483647", "heat-category", std::numeric_limits<int32_t>::max()},
      {"integer count below 64 bits", R"("heatAlerts":)" + Group("-9223372036854775809"), "",
       "category", 0},
      {"count null", R"("heatAlerts":)" + Group("null"), "", "category", 0},
      {"count not a number", R"("heatAlerts":)" + Group(R"("many")"), "", "category", 0},
      {"count missing", R"("heatAlerts":{"expiresAfter":")" + std::string(Date) + R"("})", "",
       "category", 0},
      {"no groups", "", "", "category", 0},
      {"badge sum beyond 32 bits",
       R"("heatAlerts":)" + Group("2147483647") + R"(,"healthAlerts":)" + Group("2147483647") +
           R"(,"systemAlerts":)" + Group("5"),
       "Heat alerts: 2147483647\nHealth alerts: 2147483647\nSystem alerts: 5",
       "heat-health-system-category", std::numeric_limits<int32_t>::max()},
  };
  for (const RewriteCase& c : cases) {
    const NotificationContent content = Rewrite(Composite(c.groups));
    EXPECT_EQ(content.Body, c.body) << c.name;
    EXPECT_EQ(content.CategoryIdentifier, c.category) << c.name;
    EXPECT_EQ(content.Badge, c.badge) << c.name;
    // The title is not part of the rewrite and must come through from the push in every case.
    EXPECT_EQ(content.Title, "Alerts") << c.name;
  }
}

TEST_F(RewriteTest, DeliversOtherPushesUnchangedAndSilently) {
  // The type must be the exact text compositeAlertV1: a missing type, another version, a number
  // and a different capital all leave the push alone, even when it carries a group that would
  // count.
  for (
      const char* push :
      {R"({"aps":{"alert":"hello","badge":2}})",
       R"({"aps":{"alert":"hello","badge":2},"type":"compositeAlertV2","heatAlerts":{"count":1,"expiresAfter":"2026-03-01T08:30:05.250Z"}})",
       R"({"aps":{"alert":"hello","badge":2},"type":7})",
       R"({"aps":{"alert":"hello","badge":2},"type":"CompositeAlertV1"})"}) {
    EXPECT_EQ(Rewrite(push), PushContent(push)) << push;
  }
  // Looked at after the loop, so one check covers the four pushes: none may leave a log line or a
  // recorded request.
  EXPECT_TRUE(LogLines().empty());
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(RewriteTest, AGroupOfTheWrongKindDeliversThePushAsItCame) {
  // The heat group is valid and would give a line by itself; the array in place of the system
  // group must undo the whole rewrite, so no half-written content is delivered. Ids and
  // installation id are present, so the missing request below is due to the failure and not to
  // absent data.
  const std::string push = Composite(R"("heatAlerts":)" + Group("2") +
                                     R"(,"systemAlerts":[1,2],)"
                                     R"("scheduledNotificationIds":"1","installationId":"inst-1")");
  EXPECT_EQ(Rewrite(push), PushContent(push));
  // A raw string, so \n stands for a backslash and an n: the line breaks in the array's
  // description are logged escaped, which keeps the message on one line.
  EXPECT_TRUE(
      Logged(R"(Velkaro ex: An alert group must be a dictionary, not (\n    1,\n    2\n).)"))
      << ::testing::PrintToString(LogLines());
  EXPECT_FALSE(Logged("Velkaro HandleCompositeAlertV1 finished..."));
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(RewriteTest, UsesTheGermanTexts) {
  // A regional code is enough to pick the German texts.
  BundleStrings::SetPreferredLanguages({"de-CH"});
  const NotificationContent content =
      Rewrite(Composite(R"("heatAlerts":)" + Group("2") + R"(,"systemAlerts":)" + Group("1")));
  EXPECT_EQ(content.Body, "Hitzealarme: 2\nSystemalarme: 1");
}

TEST_F(RewriteTest, NeverReadsATranslationAsAFormat) {
  // The entry is full of format specifiers. The first %@ alone is replaced by the count; %s, %n,
  // %d, the doubled percent sign and the second %@ must come out as written. The health line has
  // no entry in this table and appears in English.
  static const platform::i18n::TextEntry entries[] = {
      {"HEAT_ALERT_MULTIPLE", "%s%n %d%% %@ / %@"},
  };
  BundleStrings::Register(BundleStrings::DefaultTable, "x-format", entries);
  BundleStrings::SetPreferredLanguages({"x-format"});
  const NotificationContent content =
      Rewrite(Composite(R"("heatAlerts":)" + Group("12") + R"(,"healthAlerts":)" + Group("1")));
  EXPECT_EQ(content.Body, "%s%n %d%% 12 / %@\nHealth alerts: 1");
}

TEST_F(RewriteTest, LogsEveryStepInOrder) {
  StoreAsApp("NotificationSettingsDto", R"({"sound":"chime.caf"})");
  // The health group has a null expiry, so it is logged but adds no line: the body has two lines
  // and the badge is 3 + 2 = 5.
  const std::string push = Composite(R"("systemAlerts":)" + Group("3") + R"(,"heatAlerts":)" +
                                     Group("2") + R"(,"healthAlerts":)" + Group("1", "null") +
                                     R"(,"scheduledNotificationIds":"5,6","installationId":"i-1")");
  const NotificationContent content = Rewrite(push);

  const std::string separator = "Velkaro " + std::string(97, '=');
  // The order differs by step: the dates are logged as system, health, heat, but the texts are
  // built as heat, health, system. The number of bytes varies between runs and is written as #
  // here.
  const std::vector<std::string> expected = {
      separator,
      "Velkaro HandleCompositeAlertV1 started...",
      "Total system 1 # bytes used",
      "notificationData: " +
          EscapeControlCharacters(
              platform::ios::PlatformValue(PushContent(push).UserInfo).Description()),
      "Velkaro systemAlertsExpireAfter: 2026-03-01 08:30:05 +0000",
      "Velkaro healthAlertsExpireAfter: (null)",
      "Velkaro heatAlertsExpireAfter: 2026-03-01 08:30:05 +0000",
      R"(Velkaro after scheduled notification ids: { "Notifications":[5,6]})",
      "Total system 2 # bytes used",
      "Velkaro a: Heat alerts: 2",
      "Velkaro after heat ",
      "Velkaro after health",
      "Velkaro c: System alerts: 3",
      "Velkaro after system",
      "Total system 3 # bytes used",
      R"(body: Heat alerts: 2\nSystem alerts: 3)",
      "bestAttemptContent: " +
          [&] {
            // Built without a sound, because the content is logged before the sound settings are
            // applied; the sound itself is checked on the delivered content at the end.
            NotificationContent written = PushContent(push);
            written.Body = "Heat alerts: 2\nSystem alerts: 3";
            written.CategoryIdentifier = "heat-system-category";
            written.Badge = 5;
            return EscapeControlCharacters(written.Description());
          }(),
      "Velkaro has sound settings",
      "Total system 4 # bytes used",
      "Velkaro, before sending.",
      "Velkaro installationid: i-1",
      "Velkaro url: https://host-0.velkaro.invalid/velkaro.api",
      "Velkaro HandleCompositeAlertV1 finished...",
      separator,
  };
  std::vector<std::string> lines = LogLines();
  for (std::string& line : lines) {
    if (!line.starts_with("Total system ")) continue;
    // "Total system " has 13 characters, followed by a one-digit step and a space, so the byte
    // count starts at index 15. For "Total system 2 12345 bytes used" the next space is at 20 and
    // the five digits between become #. A step of two digits would shift this.
    const std::size_t digits = line.find(' ', 15);
    ASSERT_NE(digits, std::string::npos) << line;
    EXPECT_GT(std::stoull(line.substr(15, digits - 15)), 0u) << line;
    line = line.substr(0, 15) + "#" + line.substr(digits);
  }
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(content.Sound, platform::ios::NotificationSound::Named("chime.caf"));
}

}  // namespace
}  // namespace velkaro::extension::tests
