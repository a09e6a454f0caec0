/*
 * Checks defaults and small derived values of several simple records: colours, display texts, a
 * sum of shares and texts joined from resource keys. Tests that format numbers or look up texts
 * set the culture they need first, and the last one resets the cultures it changed.
 */
#include <gtest/gtest.h>

#include "platform/core/Culture.h"
#include "resources/TextResourceSet3.h"
#include "server/records/DataRecord43.h"
#include "server/records/FlattenedRow.h"
#include "server/records/MeasurementRecordA.h"
#include "server/records/StatusEntryRecord.h"
#include "server/records/TextKeyList.h"

namespace velkaro {
namespace {

using platform::core::Color;
using platform::core::Culture;

TEST(PlainRecordsTest, OnlyTheSubjectRecordStartsFlagged) {
  EXPECT_TRUE(DataRecord43().Flag);
  EXPECT_FALSE(DataRecord43().Ref1.has_value());
  // Items starts as no list at all, which differs from an empty list, though CombinedText gives
  // empty text for both.
  EXPECT_FALSE(TextKeyList().Items.has_value());
}

TEST(PlainRecordsTest, StatusEntryColourTextAndKindName) {
  StatusEntryRecord entry;
  EXPECT_EQ(entry.StatusColor(), Color::FromRgb(255, 255, 255));
  EXPECT_EQ(entry.StatusText(), "");
  EXPECT_EQ(entry.KindName(), std::nullopt);
  entry.Status = std::string(StatusEntryRecord::HighlightedStatus);
  EXPECT_EQ(entry.StatusColor(), Color::FromRgb(255, 165, 0));
  EXPECT_EQ(entry.StatusText(), "Open");
  // The stored status and its display text are separate: HighlightedStatus is shown as "Open", but
  // a status stored as "Open" is not highlighted.
  entry.Status = "Open";
  EXPECT_EQ(entry.StatusColor(), Color::FromRgb(255, 255, 255));
  entry.Kind = StatusKind::Health;
  EXPECT_EQ(entry.KindName(), "Health");
  entry.Kind = static_cast<StatusKind>(12);
  EXPECT_EQ(entry.KindName(), "12");
}

TEST(PlainRecordsTest, FlattenedRowText) {
  Culture::SetCurrent(Culture::Invariant());
  FlattenedRow row;
  row.ParentKey = "P1";
  row.ChildText = "weight";
  row.ChildValue = 2.5;
  EXPECT_EQ(row.ToString(), "Parent P1, child weight: 2.5");
  EXPECT_EQ(FlattenedRow().ToString(), "Parent , child : 0");
}

TEST(PlainRecordsTest, SumFractionAddsTheFiveSharesLeftToRight) {
  // The shares are percentages: 10 + 20 + 30 + 25 + 15 = 100, which divided by 100 gives 1.
  MeasurementRecordA record;
  record.Value1 = 10;
  record.Value2 = 20;
  record.Value3 = 30;
  record.Value4 = 25;
  record.Value5 = 15;
  EXPECT_DOUBLE_EQ(record.SumFraction(), 1.0);
  record.Value1 = 0.1;
  record.Value2 = 0.2;
  record.Value3 = record.Value4 = record.Value5 = 0;
  // This comparison is exact, since another order of adding or dividing can change the last bits
  // of a double.
  EXPECT_EQ(record.SumFraction(), (0.1 + 0.2) / 100.0);
}

TextKeyItem Item(std::optional<std::string> key) {
  TextKeyItem item;
  item.TextKey = std::move(key);
  return item;
}

TEST(PlainRecordsTest, CombinedTextJoinsTheTextsOfKnownKeysInTheUiCulture) {
  TextKeyList list;
  EXPECT_EQ(list.CombinedText(), "");
  list.Items.emplace();
  EXPECT_EQ(list.CombinedText(), "");
  // Of these five items only ChartNoDataText adds text. An empty key, an unknown key, a missing
  // item and an item without a key are skipped without an error.
  list.Items->push_back(Item(""));
  list.Items->push_back(Item("ChartNoDataText"));
  list.Items->push_back(Item("NoSuchText"));
  list.Items->push_back(std::nullopt);
  list.Items->push_back(Item(std::nullopt));
  EXPECT_EQ(list.CombinedText(), "No data");

  list.Items->push_back(Item("OnText"));
  // The table's own culture does not matter; the UI culture does.
  TextResourceSet3::SetCulture(&Culture::Get("en"));
  Culture::SetCurrentUi(Culture::Get("de"));
  // The two texts, "Keine Daten" and "Ein", are joined with no separator.
  EXPECT_EQ(list.CombinedText(), "Keine DatenEin");
  Culture::SetCurrentUi(Culture::Invariant());
  TextResourceSet3::SetCulture(nullptr);
}

}  // namespace
}  // namespace velkaro
