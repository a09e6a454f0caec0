/*
 * Stores one main record with its related rows, reads it back once through the dashboard's join
 * and once by plain lookups, and compares the text that two readers show for each. The lookups are
 * linked by hand into the same shape as the joined row. A difference between the texts means that
 * a reader uses a member the join leaves unfilled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pages/views/FieldGridView.h"
#include "pages/views/FieldKind.h"
#include "platform/core/DateTime.h"
#include "server/database/LocalDatabase.h"
#include "server/records/DataRecord43.h"
#include "server/records/DetailRecord.h"
#include "server/records/EventRecord.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/TextMappedRecord.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/platform/core/TimeTestSupport.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/server/records/RecordSamples.h"
#include "viewmodels/RecordDetailViewModel.h"
#include "viewmodels/dashboard/StoreJoinViewModel.h"

namespace velkaro::test {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using RecordPtr = std::shared_ptr<const MainEntityRecord>;

// Both readings take place under this one fixed time, so text that depends on the clock cannot
// differ between them.
const DateTime ClockTime(2021, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);

// A new view model for each call keeps one record's rows from reaching the next comparison.
std::vector<std::string> DetailRows(const RecordPtr& record) {
  RecordDetailViewModel detail;
  detail.ShowRecord(record);
  std::vector<std::string> rows;
  for (const DetailRow& row : *detail.Rows.Get()) rows.push_back(row.Caption + ": " + row.Value);
  return rows;
}

std::vector<std::string> FieldGridLines(const RecordPtr& record) {
  const auto view = FieldGridView::Create();
  view->SetItem(record);
  std::vector<std::string> lines = {view->NumberLabel().Text(), view->NameLabel().Text(),
                                    std::to_string(view->ShownStatus())};
  // Walks the kinds by number with both ends included, so it relies on the enum's values having no
  // gaps. A kind placed before the first or after the last is not compared.
  for (int kind = static_cast<int>(FieldKind::Category);
       kind <= static_cast<int>(FieldKind::DaysRemaining); ++kind) {
    lines.push_back(view->FieldCaption(static_cast<FieldKind>(kind)) + ": " +
                    view->FieldValue(static_cast<FieldKind>(kind)));
  }
  return lines;
}

class JoinedRecordReadersTest : public PageFixture {};

// The dashboard's join reads only the members its readers use today; one that comes to use
// another would find that member's initial value in the joined rows.
TEST_F(JoinedRecordReadersTest, ShowTheJoinedRowAsTheRowReadWhole) {
  const platform::core::testing::TimeOverride time(ClockTime);
  // Declared before the connection, so it is destroyed after it.
  const platform::ios::tests::TempFolder folder;
  const auto connection = LocalDatabase::OpenChecked(folder.Path() / "velkaro.db3");
  auto stored = testing::Sample<MainEntityRecord>();
  connection->InsertOrReplace(stored);
  connection->InsertOrReplace(TextMappedRecord{*stored.SubjectId, "Group3", true});
  connection->InsertOrReplace(DataRecord43{*stored.SubjectId, "kept", true});
  auto detail = testing::Sample<DetailRecord>();
  detail.Number1 = stored.Number1;
  connection->InsertOrReplace(detail);
  auto event = testing::Sample<EventRecord>();
  // The main record's Ref4 names the event, and the event's Ref2 names the parent's Ref1. The
  // parent's own Ref2 is emptied, which ends the chain there.
  event.Ref1 = stored.Ref4;
  event.Ref2 = "parent";
  connection->InsertOrReplace(event);
  auto parent = testing::Sample<EventRecord>();
  parent.Ref1 = "parent";
  parent.Ref2 = std::nullopt;
  connection->InsertOrReplace(parent);

  const auto joined = StoreJoinViewModel::JoinStoreRecords(*connection);
  // The lines below use index 0 and follow both event links, so a missing row or link stops the
  // test here.
  ASSERT_EQ(joined.size(), 1u);
  ASSERT_NE(joined[0]->Ref6, nullptr);
  ASSERT_NE(joined[0]->Ref6->Related, nullptr);

  // The same row with every stored member, its events too; what only the join works out is
  // taken from the joined row.
  auto whole =
      std::make_shared<MainEntityRecord>(connection->Get<MainEntityRecord>(stored.Number1));
  auto wholeEvent = std::make_shared<EventRecord>(connection->Get<EventRecord>(*event.Ref1));
  wholeEvent->Related = std::make_shared<EventRecord>(connection->Get<EventRecord>(*parent.Ref1));
  whole->Ref6 = wholeEvent;
  // These members are copied from the joined row, so they are equal by construction and the
  // comparison proves nothing about their values.
  whole->Ref7 = joined[0]->Ref7;
  whole->Ref8 = joined[0]->Ref8;
  whole->Text1 = joined[0]->Text1;
  whole->Text2 = joined[0]->Text2;
  whole->MarkerColor = joined[0]->MarkerColor;

  EXPECT_EQ(DetailRows(joined[0]), DetailRows(whole));
  EXPECT_EQ(FieldGridLines(joined[0]), FieldGridLines(whole));
}

}  // namespace
}  // namespace velkaro::test
