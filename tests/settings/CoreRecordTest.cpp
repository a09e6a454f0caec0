/*
 * Checks the defaults of a new record and a round trip through JSON. The members are optionals,
 * and having no value is a state of its own, distinct from false, an empty list or the default.
 */
#include "settings/CoreRecord.h"

#include <gtest/gtest.h>

#include "platform/json/JsonSerializer.h"

namespace velkaro {
namespace {

TEST(CoreRecordTest, NewRecordHasItsSixDefaults) {
  const CoreRecord record;
  EXPECT_EQ(record.OptionB, true);
  EXPECT_EQ(record.OptionA, true);
  // Guards the dereference below; the default is an empty list, not a missing one.
  ASSERT_TRUE(record.SubjectIds.has_value());
  EXPECT_TRUE(record.SubjectIds->empty());
  EXPECT_FALSE(record.TokenNumber.has_value());
  for (const auto* text : {&record.TextOne, &record.TextTwo, &record.TextThree,
                           &record.WindowStartHour, &record.WindowEndHour}) {
    EXPECT_FALSE(text->has_value());
  }
  // Only the presence of the three keys is checked, not which keys they are.
  EXPECT_TRUE(record.FirstChoiceKey.has_value());
  EXPECT_TRUE(record.SecondChoiceKey.has_value());
  EXPECT_TRUE(record.ModeKey.has_value());
}

TEST(CoreRecordTest, NoValueSurvivesAStoreAndReadAsNoValue) {
  CoreRecord record;
  // OptionB starts as true. If the JSON left out members without a value, reading it back would
  // bring that default up again.
  record.OptionB = std::nullopt;
  record.OptionA = false;
  record.TextTwo = "a1b2";
  // 2^53 + 1 would lose its last digit if the number passed through a double.
  record.SubjectIds = std::vector<int64_t>{9007199254740993, -1};
  record.TokenNumber = 2;
  record.FirstChoiceKey = std::nullopt;
  const platform::json::JsonSerializer serializer;
  const auto back = serializer.Deserialize<CoreRecord>(serializer.Serialize(record));
  EXPECT_EQ(back.OptionB, std::nullopt);
  EXPECT_EQ(back.OptionA, false);
  EXPECT_EQ(back.TextTwo, "a1b2");
  EXPECT_EQ(back.SubjectIds, record.SubjectIds);
  EXPECT_EQ(back.TokenNumber, 2);
  EXPECT_EQ(back.FirstChoiceKey, std::nullopt);
  EXPECT_EQ(back.ModeKey, record.ModeKey);
}

}  // namespace
}  // namespace velkaro
