/*
 * Supplies the record types the SQL tests store, with a description of their members and, where
 * needed, options for how they map to a table. The mapping reads both at compile time or on use,
 * so a new member must also be added to the description before it can reach a column. Between them
 * the records cover every supported shape the tests rely on: keyed, numbered by the database,
 * indexed, partly stored and without a key.
 */
#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/DateTime.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/json/RecordOptions.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace platform::sql::test {

// The numbers are written out so that reordering the names cannot change a value.
enum class Stage { Planned = 0, Running = 1, Done = 2 };
BOOST_DESCRIBE_ENUM(Stage, Planned, Running, Done)

struct Part {
  int32_t Id = 0;
  std::string Label;
  bool operator==(const Part&) const = default;
};
BOOST_DESCRIBE_STRUCT(Part, (), (Id, Label))

struct EveryKindRow {
  int64_t Id = 0;
  int32_t Small = 0;
  double Ratio = 0;
  bool Flag = false;
  std::string Text;
  std::optional<int32_t> MaybeNumber;
  std::optional<core::DateTime> MaybeWhen;
  std::vector<int64_t> Ids;
  Part Single;
  std::vector<Part> Parts;
  Stage State = Stage::Planned;
  core::DateTime When;
  core::DateTimeOffset Stamp;
  core::TimeSpan Span;
  core::Color Marker;
  // Written by hand because Marker is not stored and must not count. The offset is compared on its
  // own, so two stamps for the same moment at different offsets are not taken as equal.
  bool operator==(const EveryKindRow& other) const {
    return Id == other.Id && Small == other.Small && Ratio == other.Ratio && Flag == other.Flag &&
           Text == other.Text && MaybeNumber == other.MaybeNumber && MaybeWhen == other.MaybeWhen &&
           Ids == other.Ids && Single == other.Single && Parts == other.Parts &&
           State == other.State && When == other.When && Stamp == other.Stamp &&
           Stamp.Offset() == other.Stamp.Offset() && Span == other.Span;
  }
};
BOOST_DESCRIBE_STRUCT(EveryKindRow, (),
                      (Id, Small, Ratio, Flag, Text, MaybeNumber, MaybeWhen, Ids, Single, Parts,
                       State, When, Stamp, Span, Marker))
inline json::RecordOptions RecordOptionsOf(std::type_identity<EveryKindRow>) {
  // Marker stays in the description although it is ignored, which lets the tests check that such a
  // member is skipped.
  return {.Members = {{"Id", {.PrimaryKey = true}}, {"Marker", {.Ignored = true}}}};
}

// Its table is called Counter and its Key member lives in the column EventKey; SQL written by hand
// must use those names.
struct CounterRow {
  int64_t Id = 0;
  int32_t Number = 0;
  bool Flag = false;
  core::DateTime Date;
  std::optional<std::string> Key;
  // Filled in on the device from other tables; never stored.
  std::string Note;
  // Covers Note too, so a row read back equals its source only if the source's Note was empty.
  bool operator==(const CounterRow&) const = default;
};
BOOST_DESCRIBE_STRUCT(CounterRow, (), (Id, Number, Flag, Date, Key, Note))
inline json::RecordOptions RecordOptionsOf(std::type_identity<CounterRow>) {
  return {.Table = "Counter",
          .Members = {{"Id", {.PrimaryKey = true}},
                      {"Key", {.Column = "EventKey", .Indexed = true}},
                      {"Note", {.NotStored = true}}}};
}

struct LocalNote {
  // Zero before the insert; the database picks the number and Insert writes it here.
  int32_t Number = 0;
  std::string Text;
};
BOOST_DESCRIBE_STRUCT(LocalNote, (), (Number, Text))
inline json::RecordOptions RecordOptionsOf(std::type_identity<LocalNote>) {
  return {.Members = {{"Number", {.PrimaryKey = true, .AutoIncrement = true}}}};
}

// Numbered by the database, and the number stays on the device.
struct DeviceCounter {
  int64_t Id = 0;
  int32_t Number = 0;
};
BOOST_DESCRIBE_STRUCT(DeviceCounter, (), (Id, Number))
inline json::RecordOptions RecordOptionsOf(std::type_identity<DeviceCounter>) {
  return {.Members = {{"Id", {.ColumnOnly = true, .PrimaryKey = true, .AutoIncrement = true}}}};
}

// Has no options, so its table takes the type's name and no member is a key: rows can repeat, and
// lookup by key is refused.
struct Unkeyed {
  std::string Name;
  int32_t Version = 0;
};
BOOST_DESCRIBE_STRUCT(Unkeyed, (), (Name, Version))

using ios::tests::TempFolder;

}  // namespace platform::sql::test
