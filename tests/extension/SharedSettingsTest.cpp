/*
 * Checks what the service does with the values the app shares with it and with the ids in the
 * push. Two tests write a stored value of many shapes under its key, run the same push through
 * Rewrite and look at the content, the log and the recorded request. The third varies the push
 * instead and expects no request. Cases in a test share one fixture, so defaults and recorded
 * requests carry over from case to case, while the log is cleared before each.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/extension/ServiceFixture.h"

namespace velkaro::extension::tests {
namespace {

using platform::ios::NotificationContent;
using platform::ios::NotificationSound;
using platform::ios::PlatformValue;

// A counting composite push that plays "push.caf" unless rewritten, with what an
// acknowledgement needs.
const std::string PushWithSound =
    R"({"aps":{"alert":"a","sound":"push.caf","mutable-content":1},"type":"compositeAlertV1",)"
    R"("heatAlerts":{"count":1,"expiresAfter":"2026-03-01T08:30:05.250Z"},)"
    R"("scheduledNotificationIds":"\"n-1\",\"n-2\"","installationId":"inst-7"})";

using SharedSettingsTest = ServiceFixture;

// An empty stored value means the key is absent from the defaults, which differs from a value that
// holds no sound.
struct SoundCase {
  const char* name;
  std::optional<PlatformValue> stored;
  std::optional<NotificationSound> sound;
  const char* line;
};

TEST_F(SharedSettingsTest, PlaysTheSoundOfTheStoredSettings) {
  const NotificationSound pushSound = NotificationSound::Named("push.caf");
  // Sound counts only as a text member of a JSON object that is itself stored as text. The JSON
  // string case decodes to a text that merely looks like an object, and the last case stores a
  // dictionary directly; both leave push.caf in place.
  const SoundCase cases[] = {
      {"sound set", PlatformValue(R"({"sound":"chime.caf","other":1})"),
       NotificationSound::Named("chime.caf"), "Velkaro has sound settings"},
      {"no settings", std::nullopt, pushSound, "Velkaro has NO sound settings"},
      {"settings without sound", PlatformValue(R"({"vibrate":true})"), pushSound,
       "Velkaro has NO sound settings"},
      {"sound not a text", PlatformValue(R"({"sound":3})"), pushSound,
       "Velkaro has NO sound settings"},
      {"settings not JSON", PlatformValue("{sound:"), pushSound, "Velkaro has NO sound settings"},
      {"settings a JSON string", PlatformValue(R"("{\"sound\":\"chime.caf\"}")"), pushSound,
       "Velkaro has NO sound settings"},
      {"settings an array", PlatformValue(R"([{"sound":"chime.caf"}])"), pushSound,
       "Velkaro has NO sound settings"},
      {"settings not a text",
       PlatformValue(platform::ios::PlatformDictionary{{"sound", PlatformValue("chime.caf")}}),
       pushSound, "Velkaro has NO sound settings"},
  };
  for (const SoundCase& c : cases) {
    // Seven of the eight cases expect the same line, so a line left from the case before would
    // satisfy the check.
    ClearLog();
    if (c.stored) {
      SharedDefaults().Set("NotificationSettingsDto", *c.stored);
    } else {
      // The case before has left its value under the key, so a missing value has to be made by
      // removing it.
      SharedDefaults().Remove("NotificationSettingsDto");
    }
    const NotificationContent content = Rewrite(PushWithSound);
    EXPECT_EQ(content.Sound, c.sound) << c.name;
    EXPECT_TRUE(Logged(c.line)) << c.name;
    EXPECT_EQ(content.Body, "Heat alerts: 1") << c.name << ": the push is rewritten all the same";
  }
}

// An empty host means that no request may be sent for the stored value.
struct ApiUrlCase {
  std::optional<PlatformValue> stored;
  std::optional<std::string> host;
};

TEST_F(SharedSettingsTest, AcknowledgesToTheChosenEnvironment) {
  // A missing value and a text that is no number fall back to host 0, while a number outside 0 to
  // 5 gives no host at all. So "not a number" still acknowledges and "6" does not. The
  // twenty-digit text exceeds 64 bits and counts as out of range, not as unreadable. The number
  // may be stored as a text or as an integer, as 4 shows.
  const ApiUrlCase cases[] = {
      {std::nullopt, "host-0.velkaro.invalid"},
      {PlatformValue("0"), "host-0.velkaro.invalid"},
      {PlatformValue("3"), "host-3.velkaro.invalid"},
      {PlatformValue(int64_t{4}), "host-4.velkaro.invalid"},
      {PlatformValue("5"), "host-5.velkaro.invalid"},
      {PlatformValue("not a number"), "host-0.velkaro.invalid"},
      {PlatformValue("6"), std::nullopt},
      {PlatformValue("7"), std::nullopt},
      {PlatformValue("-1"), std::nullopt},
      {PlatformValue("99999999999999999999"), std::nullopt},
      {PlatformValue(platform::ios::PlatformArray{PlatformValue(1)}), std::nullopt},
  };
  for (const ApiUrlCase& c : cases) {
    ClearLog();
    const std::string name = c.stored ? c.stored->Description() : "missing";
    if (c.stored) {
      SharedDefaults().Set("ApiUrl", *c.stored);
    } else {
      SharedDefaults().Remove("ApiUrl");
    }
    // Requests pile up over the cases, so a case is judged by the growth of the list: by one, or
    // by nothing.
    const std::size_t before = Recorded().size();
    const NotificationContent content = Rewrite(PushWithSound);
    EXPECT_EQ(content.Body, "Heat alerts: 1") << name;
    const std::vector<platform::ios::MutableUrlRequest> recorded = Recorded();
    if (!c.host) {
      EXPECT_EQ(recorded.size(), before) << name;
      EXPECT_TRUE(Logged("Error acknoledging notifications. Error: Could not find a suitable url"))
          << name;
      continue;
    }
    // A fatal check, because recorded.back() below needs a request and must be the one from this
    // case.
    ASSERT_EQ(recorded.size(), before + 1) << name;
    const platform::ios::MutableUrlRequest& request = recorded.back();
    EXPECT_EQ(request.GetUrl().AbsoluteString(),
              "https://" + *c.host + "/velkaro.api/private/acknowledgenotifications/inst-7")
        << name;
    EXPECT_EQ(request.HttpMethod(), "POST");
    // The push holds the ids as one text, "n-1","n-2" with its inner quotes, and that text stands
    // between the brackets unchanged.
    EXPECT_EQ(request.HttpBody(), R"({ "Notifications":["n-1","n-2"]})");
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"Content-Type", "application/json"}, {"Api-Version", "1"}};
    // Comparing the vectors also fixes the order of the headers and rules out extra ones.
    EXPECT_EQ(request.HeaderFields(), headers);
  }
}

// The members are a piece of JSON without braces, which the test sets after a comma inside the
// push object.
struct MissingCase {
  const char* name;
  const char* members;
};

TEST_F(SharedSettingsTest, SendsNothingWithoutUsableIds) {
  // The installation id ends the request path, so "../../admin/users" would resolve to
  // /velkaro.api/admin/users, and "x?drop=1" would add a query. The ids go between the brackets of
  // the body, so the text that starts with 1]} would close the list early and add an "Admin"
  // member.
  const MissingCase cases[] = {
      {"no installation id", R"("scheduledNotificationIds":"1,2")"},
      {"no notification ids", R"("installationId":"inst-7")"},
      {"installation id not a text", R"("scheduledNotificationIds":"1","installationId":7)"},
      {"installation id with a path",
       R"("scheduledNotificationIds":"1","installationId":"../../admin/users")"},
      {"installation id of dots", R"("scheduledNotificationIds":"1","installationId":"..")"},
      {"installation id with a query",
       R"("scheduledNotificationIds":"1","installationId":"x?drop=1")"},
      {"ids that rewrite the body",
       R"("scheduledNotificationIds":"1]}, \"Admin\":{\"x\":[1","installationId":"inst-7")"},
      {"ids of no kind", R"("scheduledNotificationIds":{"id":1},"installationId":"inst-7")"},
  };
  for (const MissingCase& c : cases) {
    ClearLog();
    const std::string push =
        R"({"aps":{"alert":"a"},"type":"compositeAlertV1",)"
        R"("heatAlerts":{"count":2,"expiresAfter":"2026-03-01T08:30:05.250Z"},)" +
        std::string(c.members) + "}";
    // Unusable ids stop the acknowledgement but not the rewrite, so the user still sees the count.
    EXPECT_EQ(Rewrite(push).Body, "Heat alerts: 2") << c.name;
    EXPECT_TRUE(Logged("Installationsid or NotificationIds are missing from notification"))
        << c.name;
    EXPECT_FALSE(Logged("Velkaro, before sending.")) << c.name;
  }
  // The recorder is not emptied between cases, so one check after the loop covers them all.
  EXPECT_TRUE(Recorded().empty());
}

}  // namespace
}  // namespace velkaro::extension::tests
