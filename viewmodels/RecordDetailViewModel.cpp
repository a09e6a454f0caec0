/*
 * Turns one entity record into caption and value rows for display. RowsOf builds the whole list in
 * a fixed order, with small helpers that format values, dates, flags and the parent event.
 * BuildDetailRows puts the finished list into Rows, and is reached both directly from ShowRecord
 * and from the subscription to Record. The list is never edited in place; a new one replaces it.
 */
#include "viewmodels/RecordDetailViewModel.h"

#include <optional>
#include <utility>

#include "platform/core/DateTime.h"
#include "platform/core/Format.h"
#include "platform/core/Value.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/WhenAny.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/records/EventKind.h"
#include "server/records/EventRecord.h"
#include "util/EntityRecordRules.h"
#include "util/LocalTimeText.h"
#include "util/RelativeTimeFormatter.h"
#include "util/ValueFormats.h"

namespace velkaro {

using platform::core::DateTime;
using platform::core::Format;
using T1 = TextResourceSet1;
using T3 = TextResourceSet3;

namespace {

std::string ValueText(const platform::core::Value& value) {
  return Format(DetailValueFormat, {value});
}

std::string DateText(const std::optional<DateTime>& date) {
  return Format(DetailDateFormat, {date});
}

std::string FlagText(bool holds) { return Text(holds ? T3::TrueText() : T3::FalseText()); }

// Three cases: no parent gives a fixed text, a system event shows its kind alone without its text,
// and any other parent shows kind and text together.
std::string ParentEventText(const EventRecord& event) {
  const std::shared_ptr<const EventRecord>& parent = event.Related;
  if (!parent) return Text(T3::NoEventText());
  if (parent->Kind == EventKind::SystemEvent) return ValueText(EventKind::SystemEvent);
  return Format(DetailEventFormat, {parent->Kind, parent->Text1});
}

// The row count depends on the record: 15 rows are there for each one, Date8 adds one, and an
// event with a date adds two, which makes 18 at most. Readers should therefore find a row by its
// caption and not by its position.
std::vector<DetailRow> RowsOf(const MainEntityRecord& record) {
  const std::string separator(RecordDetailViewModel::DetailSeparator);
  std::vector<DetailRow> rows = {
      {Text(T3::DetailOrderNumberText()), ValueText(record.OptionalNumber1)},
      {Text(T3::DetailSecondText()), Text(record.Ref2)},
      {Text(T3::DetailSubjectText()), Text(record.Ref7)},
      {Text(T1::FieldKind2Text()), ValueText(record.DaysSinceDate10())},
      {Text(T3::DetailReferenceDateText()), DateText(record.Date1)},
      {Text(T1::FieldKind5Text()), record.StateLabel()},
      {Text(T1::FieldKind3Text()), LocalTimeText(DetailValueFormat, record.Date3)},
      {Text(T3::DetailConditionAText()), FlagText(record.IsCategoryA())},
      {Text(T3::DetailConditionBText()), FlagText(record.IsCategoryB())},
      {separator, separator},
      {Text(T3::DetailDerivedTextB()), record.VariantLabel()},
  };
  // The count runs from Date8; without it there is nothing to count.
  if (record.Date8) {
    rows.push_back({Text(T1::FieldKind4Text()), ValueText(EntityRecordRules::ElapsedDays(record))});
  }
  rows.push_back({Text(T1::FieldKind6Text()), LocalTimeText(DetailValueFormat, record.Date5)});
  rows.push_back({Text(T3::DetailDayCountDateText()), DateText(record.Date10)});
  rows.push_back({separator, separator});
  // A missing Ref4 and an empty one are treated alike: both show the substitute text, so the row
  // stays but is never blank for want of a key.
  rows.push_back({Text(T3::DetailEventKeyText()), record.Ref4 && !record.Ref4->empty()
                                                      ? *record.Ref4
                                                      : Text(T3::DashboardText13())});

  const std::shared_ptr<const EventRecord>& event = record.Ref6;
  // Without the event's date the parent row is left out as well, even if the event has a parent.
  if (!event || !event->Date1) return rows;
  // The relative time is measured once, at the moment of the build; the text does not move on
  // until the rows are built again.
  rows.push_back(
      {Text(T3::DetailEventTimeText()), RelativeTimeFormatter(*event->Date1, DateTime::UtcNow())});
  rows.push_back({Text(T3::DetailParentEventText()), ParentEventText(*event)});
  return rows;
}

}  // namespace

RecordDetailViewModel::RecordDetailViewModel()
    : Title(this, "Title", Text(T3::RecordDetailTitleText())),
      Rows(this, "Rows", std::make_shared<const std::vector<DetailRow>>()) {
  // The handler holds a plain pointer to the model. The connection is the last member declared, so
  // it is destroyed first, before the Rows and Record that the handler works with.
  recordChanges_ = (platform::rx::WhenAny(Record) |
                    platform::rx::ObserveOn(platform::rx::Schedulers::MainThread()))
                       .Subscribe([this](const std::shared_ptr<const MainEntityRecord>& record) {
                         BuildDetailRows(record);
                       });
}

void RecordDetailViewModel::ShowRecord(std::shared_ptr<const MainEntityRecord> record) {
  // Built before Record is set, so that whoever reacts to the new record already finds its rows,
  // and before the move, which leaves the parameter empty. A changed record is then built a second
  // time by the subscription.
  BuildDetailRows(record);
  Record.Set(std::move(record));
}

void RecordDetailViewModel::BuildDetailRows(const std::shared_ptr<const MainEntityRecord>& record) {
  // No record gives an empty list and not a null pointer, so readers of Rows need no null check.
  Rows.Set(record ? std::make_shared<const std::vector<DetailRow>>(RowsOf(*record))
                  : std::make_shared<const std::vector<DetailRow>>());
}

}  // namespace velkaro
