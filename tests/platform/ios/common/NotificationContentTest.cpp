/*
 * Checks how a push's JSON becomes notification content and survives being stored as a delivered
 * record. Literal push texts are parsed and handed to FromPush; the results are compared member by
 * member, or sent out through ToDeliveredValue and back in through FromDeliveredValue or
 * FromDeliveredJson. Comparing whole contents on the way back means a member dropped in either
 * direction shows up as an inequality.
 */
#include "platform/ios/common/NotificationContent.h"

#include <gtest/gtest.h>

#include "platform/ios/common/PlatformJson.h"

namespace platform::ios {
namespace {

// The text must be a JSON object: both the parse result and the dictionary pointer are
// dereferenced unchecked.
NotificationContent FromPushText(const char* text) {
  return NotificationContent::FromPush(*ParseJson(text)->AsDictionary());
}

TEST(NotificationContentTest, ReadsTheStandardMembersOfAPush) {
  const NotificationContent full =
      FromPushText(R"({"aps": {"alert": {"title": "T", "subtitle": "S", "body": "B"}, "badge": 4,)"
                   R"( "sound": "default", "category": "heat-category"}, "k": 1})");
  EXPECT_EQ(full.Title, "T");
  EXPECT_EQ(full.Subtitle, "S");
  EXPECT_EQ(full.Body, "B");
  EXPECT_EQ(full.Badge, 4);
  EXPECT_EQ(full.Sound, NotificationSound::Default());
  EXPECT_EQ(full.CategoryIdentifier, "heat-category");
  // UserInfo holds the whole push, so "aps" counts beside "k".
  EXPECT_EQ(full.UserInfo.Size(), 2u);

  const NotificationContent plain =
      FromPushText(R"({"aps": {"alert": "Just a body", "sound": "a.caf"}})");
  EXPECT_EQ(plain.Body, "Just a body");
  EXPECT_EQ(plain.Sound, NotificationSound::Named("a.caf"));
  EXPECT_FALSE(plain.Badge);

  // Each member has the wrong kind here, and each must be ignored on its own rather than
  // converted: the badge "7" does not become 7.
  const NotificationContent odd =
      FromPushText(R"({"aps": {"alert": 5, "badge": "7", "sound": 1, "category": []}})");
  NotificationContent empty;
  // UserInfo still carries the push, so it is copied over; the comparison then tests that the
  // other members kept their defaults.
  empty.UserInfo = odd.UserInfo;
  EXPECT_EQ(odd, empty);

  EXPECT_EQ(FromPushText(R"({"no": "aps"})").UserInfo.Size(), 1u);
}

TEST(NotificationContentTest, KnowsMutablePushes) {
  struct Case {
    const char* push;
    bool mutableContent;
  };
  // Only the number 1 inside "aps" counts: the text "1" and a member beside "aps" do not.
  const Case cases[] = {{R"({"aps": {"mutable-content": 1}})", true},
                        {R"({"aps": {"mutable-content": 0}})", false},
                        {R"({"aps": {"mutable-content": "1"}})", false},
                        {R"({"aps": {}})", false},
                        {R"({"mutable-content": 1})", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(NotificationContent::IsMutable(*ParseJson(c.push)->AsDictionary()), c.mutableContent)
        << c.push;
  }
}

TEST(NotificationContentTest, DeliveredJsonReadsBack) {
  NotificationContent content = FromPushText(R"({"aps": {"alert": {"title": "T"}}, "x": [1]})");
  content.Body = "line 1\nline 2";
  // A badge of 0 is a set badge and must not come back as an absent one.
  content.Badge = 0;
  content.Sound = NotificationSound::Named("chime.caf");
  EXPECT_EQ(
      NotificationContent::FromDeliveredJson(ToJson(PlatformValue(content.ToDeliveredValue()))),
      content);
  // JSON that is no object gives no content instead of an error.
  EXPECT_FALSE(NotificationContent::FromDeliveredJson(boost::json::value(3)));
}

// Whatever a push may set, its delivered record keeps, as a value and as the library's JSON.
TEST(NotificationContentTest, TheDeliveredRecordKeepsEveryMemberAPushSets) {
  // Most pushes set a single member, so a failure points at the member that was lost.
  const char* pushes[] = {
      R"({"aps": {"alert": {"title": "T"}}})",
      R"({"aps": {"alert": {"subtitle": "S"}}})",
      R"({"aps": {"alert": {"body": "B"}}})",
      R"({"aps": {"alert": "just a body"}})",
      R"({"aps": {"badge": 4}})",
      R"({"aps": {"badge": 0}})",
      R"({"aps": {"sound": "default"}})",
      R"({"aps": {"sound": {"critical": 1, "name": "siren.caf", "volume": 1.0}}})",
      R"({"aps": {"category": "heat-category"}})",
      (R"({"aps": {"alert": {"title": "T", "subtitle": "S", "body": "B"}, "badge": 2,)"
       R"( "sound": "a.caf", "category": "c"}, "ids": [18446744073709551615]})"),
  };
  for (const char* push : pushes) {
    const NotificationContent content = FromPushText(push);
    EXPECT_EQ(NotificationContent::FromDeliveredValue(PlatformValue(content.ToDeliveredValue())),
              content)
        << content.Description();
    // This route goes through JSON text, where the id above the 64-bit signed range must keep its
    // digits.
    EXPECT_EQ(NotificationContent::FromDeliveredValue(
                  *ParseJson(SerializeJson(PlatformValue(content.ToDeliveredValue())))),
              content)
        << content.Description();
    EXPECT_EQ(
        NotificationContent::FromDeliveredJson(ToJson(PlatformValue(content.ToDeliveredValue()))),
        content)
        << content.Description();
  }
}

}  // namespace
}  // namespace platform::ios
