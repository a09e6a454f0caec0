/*
 * Checks the text a record shows for its Key: known keys are matched regardless of case and mapped
 * to resource texts, while other keys are shown as stored. The mapped text is looked up when asked
 * for, so it follows a later change of the table's culture. It can be read by name as a property
 * but is not part of the JSON.
 */
#include "server/records/TextMappedRecord.h"

#include <gtest/gtest.h>

#include "platform/core/Culture.h"
#include "platform/json/JsonSerializer.h"
#include "platform/json/RecordProperties.h"
#include "resources/TextResourceSet2.h"

namespace velkaro {
namespace {

using platform::core::Culture;

TEST(TextMappedRecordTest, KnownKeysMapAfterCaseFoldingOthersShowAsStored) {
  Culture::SetCurrent(Culture::Invariant());
  struct Case {
    std::optional<std::string> key;
    bool known;
    std::string display;
  };
  // LEVEL5 is known while group5 is not, so the accepted numbers depend on the word before them. A
  // missing key shows as empty text.
  const Case cases[] = {
      {"unassigned", true, *TextResourceSet2::MappedTextA()},
      {"Assigned", true, *TextResourceSet2::MappedTextB()},
      {"REMOVED", true, *TextResourceSet2::MappedTextC()},
      {"Group1", true, "Group 1"},
      {"group4", true, "Group 4"},
      {"LEVEL5", true, "Level 5"},
      {"group5", false, "group5"},
      {"Some Other Key", false, "Some Other Key"},
      {"", false, ""},
      {std::nullopt, false, ""},
  };
  for (const auto& c : cases) {
    TextMappedRecord record;
    record.Key = c.key;
    EXPECT_EQ(record.IsKnownKey(), c.known) << c.key.value_or("<none>");
    EXPECT_EQ(record.DisplayText(), c.display) << c.key.value_or("<none>");
  }
}

TEST(TextMappedRecordTest, MappedTextsFollowTheTableCulture) {
  TextMappedRecord record;
  record.Key = "group2";
  TextResourceSet2::SetCulture(&Culture::Get("de"));
  EXPECT_EQ(record.DisplayText(), "Gruppe 2");
  // The culture is static state of the table. Without this reset, later tests in the same process
  // would go on reading German texts.
  TextResourceSet2::SetCulture(nullptr);
  EXPECT_EQ(record.DisplayText(), "Group 2");
}

TEST(TextMappedRecordTest, CellsReadTheDisplayTextByNameWhileJsonLeavesItOut) {
  auto record = std::make_shared<TextMappedRecord>();
  record->Key = "Group3";
  const auto properties = platform::json::MakeRecordProperties(record);
  EXPECT_EQ(properties->GetValue("DisplayText").As<std::string>(), record->DisplayText());
  ASSERT_TRUE(properties->FindProperty("DisplayText"));
  EXPECT_FALSE(properties->FindProperty("DisplayText")->IsWritable);
  // The first letter is left out of the search so that both "DisplayText" and "displayText" would
  // be found.
  EXPECT_EQ(platform::json::JsonSerializer().Serialize(*record).find("isplay"), std::string::npos);
}

TEST(TextMappedRecordTest, NewRecordIsFlagged) { EXPECT_TRUE(TextMappedRecord().Flag); }

}  // namespace
}  // namespace velkaro
