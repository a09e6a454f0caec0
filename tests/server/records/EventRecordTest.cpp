/*
 * Checks the status, texts and entry list of an EventRecord. The status test stops the clock with
 * a TimeOverride, because RefreshStatus measures the age of Date1 against the current time. The
 * text tests change one record step by step and read it again after each change, so their order
 * matters: later expectations build on the fields set before.
 */
#include "server/records/EventRecord.h"

#include <gtest/gtest.h>

#include "resources/TextResourceSet2.h"
#include "resources/TextResourceSet3.h"
#include "tests/platform/core/TimeTestSupport.h"

namespace velkaro {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using platform::core::testing::TimeOverride;

// Ages in the status test are subtracted from this instant, so Date1 lies exactly that far before
// the stopped clock.
const DateTime Now(2024, 3, 10, 15, 0, 0, 0, DateTimeKind::Utc);

TEST(EventRecordTest, RefreshStatusComparesTheAgeOfDate1Strictly) {
  const TimeOverride time(Now);
  struct Case {
    EventKind kind;
    std::optional<TimeSpan> age;
    std::string_view expected;
  };
  // An age equal to the limit still gives StatusD: 24 hours for EntityEvent, 60 minutes for
  // HealthEvent. The smallest step past 24 hours gives StatusC. A missing date counts as too old,
  // and a negative age, meaning a date still to come, gives StatusD.
  const Case cases[] = {
      {EventKind::EntityEvent, TimeSpan::FromHours(23), EventRecord::StatusD},
      {EventKind::EntityEvent, TimeSpan::FromHours(24), EventRecord::StatusD},
      {EventKind::EntityEvent, TimeSpan::FromHours(24) + TimeSpan(1), EventRecord::StatusC},
      {EventKind::EntityEvent, TimeSpan::FromHours(25), EventRecord::StatusC},
      {EventKind::EntityEvent, std::nullopt, EventRecord::StatusC},
      {EventKind::HealthEvent, TimeSpan::FromMinutes(30), EventRecord::StatusD},
      {EventKind::HealthEvent, TimeSpan::FromMinutes(60), EventRecord::StatusD},
      {EventKind::HealthEvent, TimeSpan::FromMinutes(61), EventRecord::StatusB},
      {EventKind::HealthEvent, std::nullopt, EventRecord::StatusB},
      {EventKind::SystemEvent, TimeSpan::FromHours(-2), EventRecord::StatusD},
      {static_cast<EventKind>(7), TimeSpan::FromHours(2), EventRecord::StatusB},
  };
  for (const auto& c : cases) {
    EventRecord record;
    record.Kind = c.kind;
    if (c.age) record.Date1 = Now - *c.age;
    // No row expects StatusA, so a RefreshStatus that left the status alone would fail.
    record.Status = std::string(EventRecord::StatusA);
    record.RefreshStatus();
    EXPECT_EQ(record.Status, c.expected)
        << static_cast<int>(c.kind) << " " << (c.age ? c.age->ToString() : "none");
  }
}

TEST(EventRecordTest, StatusAOrB) {
  EventRecord record;
  // A new record's status counts as neither A nor B.
  EXPECT_FALSE(record.IsStatusAOrB());
  for (auto [status, expected] : {std::pair{EventRecord::StatusA, true},
                                  {EventRecord::StatusB, true},
                                  {EventRecord::StatusC, false},
                                  {EventRecord::StatusD, false}}) {
    record.Status = std::string(status);
    EXPECT_EQ(record.IsStatusAOrB(), expected) << status;
  }
}

TEST(EventRecordTest, DisplayTextOfEntityEventsComesFromTheEntity) {
  EventRecord record;
  record.Text1 = "own text";
  record.Kind = EventKind::EntityEvent;
  // An entity event without an entity shows the fallback text and not its own Text1.
  EXPECT_EQ(record.DisplayText(), TextResourceSet3::DashboardText12());

  auto entity = std::make_shared<MainEntityRecord>();
  entity->OptionalNumber1 = 42;
  record.Entity = entity;
  EXPECT_EQ(record.DisplayText(), *TextResourceSet2::EventEntityText() + " 42");
  // The record reads the entity again on each call, so this change shows without assigning Entity
  // anew. The space before the missing number stays.
  entity->OptionalNumber1.reset();
  EXPECT_EQ(record.DisplayText(), *TextResourceSet2::EventEntityText() + " ");

  record.Kind = EventKind::SystemEvent;
  EXPECT_EQ(record.DisplayText(), "own text");
  record.Text1.reset();
  EXPECT_EQ(record.DisplayText(), "");
}

TEST(EventRecordTest, RelatedTextEndsWithTheSecondTextOrElseTheFirst) {
  EventRecord record;
  EXPECT_EQ(record.RelatedText(), "");
  auto parent = std::make_shared<EventRecord>();
  parent->Number1 = 7;
  parent->Ref1 = "first";
  // An empty Text1 counts like a missing one, so Ref1 is used until Text1 gets real content.
  parent->Text1 = "";
  record.Related = parent;
  EXPECT_EQ(record.RelatedText(), "7 - first");
  parent->Text1 = "second";
  EXPECT_EQ(record.RelatedText(), "7 - second");
  parent->Ref1.reset();
  parent->Text1.reset();
  EXPECT_EQ(record.RelatedText(), "7 - ");
}

TEST(EventRecordTest, KindTextsAndNames) {
  EventRecord record;
  // Values on either side of the named kinds tested below have no text, yet KindName still gives
  // the number.
  for (int kind : {0, 5}) {
    record.Kind = static_cast<EventKind>(kind);
    EXPECT_EQ(record.KindText(), "") << kind;
  }
  record.Kind = static_cast<EventKind>(5);
  EXPECT_EQ(record.KindName(), "5");
  record.Kind = EventKind::NoteEvent;
  EXPECT_EQ(record.KindName(), "NoteEvent");
  EXPECT_EQ(record.KindText(), TextResourceSet2::EventKindText4());
  record.Kind = EventKind::EntityEvent;
  EXPECT_EQ(record.KindText(), TextResourceSet2::EventKindText1());
}

TEST(EventRecordTest, EntriesAreCreatedOnceAndKept) {
  // The record is const, yet Entries hands out a list that can be changed.
  const EventRecord record;
  auto& first = record.Entries();
  EXPECT_TRUE(first.empty());
  first.push_back(std::make_shared<EventRecord>());
  // The same address must come back, or the entry just added would be lost with a second list.
  EXPECT_EQ(&record.Entries(), &first);
  EXPECT_EQ(record.Entries().size(), 1u);
}

}  // namespace
}  // namespace velkaro
